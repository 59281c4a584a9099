// The camera impulses running in a scene: raised by hits (CameraShake), read by the listeners on cameras, which
// add the sum of every running impulse to their rest pose. Room for a fixed number; a new impulse beyond it
// replaces the oldest, so raising never allocates.
#pragma once
#include <vector>

#include "camera/CameraImpulseDefinition.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

class CameraImpulses final : public engine::SceneModule {
public:
    static constexpr int kCapacity = 16;

    explicit CameraImpulses(engine::Scene& i_Scene);

    /// Starts an impulse of that shape at a world point with a velocity (its direction and strength). Impulses
    /// reach every listener whatever their distance from the point.
    void Raise(const CameraImpulseDefinition& i_Definition, engine::Vector3 i_Position, engine::Vector3 i_Velocity);
    /// The summed displacement of every running impulse now, world units; finished impulses are dropped.
    engine::Vector3 Displacement();
    /// Impulses not yet finished (as of the last Displacement or Raise).
    int ActiveCount() const { return int(m_Impulses.size()); }

    /// The current scene's impulses.
    static CameraImpulses& Current();

private:
    struct Impulse {
        CameraImpulseDefinition Definition;
        engine::Vector3 Position, Velocity;
        /// Game or real seconds of the scene's clock at the start, as the definition says.
        double StartTime = 0.0;
    };
    double Now(const CameraImpulseDefinition& i_Definition) const;
    void DropFinished();

    engine::Scene& m_Scene;
    std::vector<Impulse> m_Impulses;
};
