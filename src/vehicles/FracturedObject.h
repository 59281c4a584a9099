// The pre-broken version of a pickup: its pieces are scattered and then shrink away.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Shrink;

class FracturedObject : public engine::Component {
public:
    /// Scatters every piece with a random impulse of ExplosionForce and starts its shrink; the point is not used.
    void ExlodeParts(engine::Vector3 i_HitPoint);
    int PieceCount() const { return int(m_Shrinks.size()); }
    /// Gathers every piece below (inactive ones included).
    void SetRefs(engine::SetRefsContext& i_Context) override;

private:
    std::vector<engine::Ref<Shrink>> m_Shrinks;
};
