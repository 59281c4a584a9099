// The explosion of a cannon ball, shared by both kinds: an effect, a camera shake, and every car within the blast
// radius destroyed outright; the parts of the cars it kills are cut apart and their halves thrown.
#pragma once
#include <array>
#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
class GameObject;
struct SlicePlane;
struct SliceResult;
} // namespace engine

class CharacterBase;
class SliceableObjectVehicle;

/// How the halves of a car part cut by a blast fly apart.
struct BlastScatter {
    /// Metres per second given to each half away from the cut.
    float Separation = 2.5f;
    /// Metres per second upwards.
    float Lift = 3.0f;
};

class CannonBlast {
public:
    /// Explodes a ball at `i_Center` with its effect at `i_ContactPoint`; `o_Cols` is the ball's collider buffer
    /// (at most that many colliders are affected). `io_Effect` is the ball's effect from its last blast: it goes back
    /// to its pool before the new one is taken, so a ball owns at most one. Returns the number of cars destroyed.
    static int Explode(engine::Vector3 i_Center, engine::Vector3 i_ContactPoint, std::span<engine::Collider*> o_Cols,
                       const BlastScatter& i_Scatter, engine::Ref<engine::GameObject>& io_Effect);
    /// The identifier of the last blast (never 0), shared by the cuts it asks for.
    static int LastBlastId() { return s_BlastId; }
    /// Turns the two halves of a cut part into debris that flies apart and is removed after DebrisDestroyTime.
    static void ScatterPieces(const engine::SliceResult& i_Result, engine::Vector3 i_CutNormal,
                              engine::Vector3 i_Center, const BlastScatter& i_Scatter);

private:
    /// The cut of a part hit by a blast at `i_Center`: upright, through the part, across the blast's direction.
    static engine::SlicePlane CutThrough(engine::Vector3 i_Part, engine::Vector3 i_Center, engine::Vector3 i_Side);
    static void SliceParts(engine::Vector3 i_Center, const BlastScatter& i_Scatter);

    static inline int s_BlastId = 0;
    /// What the scattering of a cut's halves needs, kept until the cut is carried out at the frame's end.
    struct PendingCut {
        engine::Vector3 Normal;
        engine::Vector3 Center;
        BlastScatter Scatter;
    };
    static inline std::array<PendingCut, 256> s_Cuts{};
    static inline int s_NextCut = 0;
    /// The sliceable parts of the car being destroyed, gathered before its death throws them off.
    static inline std::vector<SliceableObjectVehicle*> m_DummySliceables;
};
