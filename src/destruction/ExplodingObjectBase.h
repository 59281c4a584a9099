// A model that swaps to its pre-broken version and blows the pieces apart; resetting puts every piece back.
#pragma once
#include <memory>
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AudioClip;
class Rigidbody;
} // namespace engine

namespace QuorvelSDKSlim {

class ExplodingObjectBase : public engine::Behaviour {
public:
    /// The intact model ("Model") and the pre-broken one ("Exploded Model"), whose direct children are the pieces.
    engine::Ref<engine::GameObject> Model, ExplodedModel;
    std::vector<engine::Ref<engine::Rigidbody>> ExplodedModelPieces;
    std::vector<engine::Vector3> ExplodedModelPiecesPos;
    /// Ranges (min, max) of the explosion impulse and of its upward modifier.
    engine::Vector2 ExplosionForceRange{5.0f, 10.0f};
    engine::Vector2 ExplosionUpModifierRange{0.0f, 1.0f};
    /// Largest sideways impulse and largest impulse torque about each axis.
    float HorizontalForce = 1.0f;
    float Torque = 1.0f;
    /// Metres the explosion force reaches.
    float ExplosionRadius = 5.0f;
    /// For the users of the model; not played here.
    std::shared_ptr<const engine::AudioClip> ExplosionSound;

    void Start() override {}
    /// Binds the two models and builds the piece list.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void Awake() override;
    void OnEnable() override {}
    void OnDisable() override;
    /// Shows the broken model and blows every piece away from the centre (world space).
    virtual void Explode(engine::Vector3 ExplosionCenter);
    /// The intact model back, the broken one hidden.
    virtual void ResetObject();
    virtual void OnCoreLoop_Reset() { ResetObject(); }

    static void Reflect(engine::FieldList<ExplodingObjectBase>& f);

private:
    /// One body per direct child of the broken model (added when missing), kinematic, with its resting position.
    void BuildPieceList();

    engine::Ref<engine::Rigidbody> m_DummyPiece;
};

} // namespace QuorvelSDKSlim
