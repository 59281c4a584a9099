/*
 * Swaps an intact model for a broken one and throws the broken pieces apart. The piece list and
 * the rest positions are built together and share indices, so they must always change together.
 * Explode restores each piece to its rest pose before pushing it, which lets the same object
 * explode repeatedly; resetting or disabling only swaps the visible model back.
 */
#include "destruction/ExplodingObjectBase.h"

#include "core/ConfigFields.h"
#include "engine/core/Random.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AudioTypes.h"

namespace QuorvelSDKSlim {

using engine::Vector3;

void ExplodingObjectBase::SetRefs(engine::SetRefsContext& i_Context) {
    Model = i_Context.Require(GetGameObject(), "Model");
    ExplodedModel = i_Context.Require(GetGameObject(), "Exploded Model");
    BuildPieceList();
}

// Clears both lists first, so a second run does not duplicate pieces. It must run while the pieces
// are still in place, because their current positions become the rest positions.
void ExplodingObjectBase::BuildPieceList() {
    ExplodedModelPieces.clear();
    ExplodedModelPiecesPos.clear();
    engine::GameObject* broken = ExplodedModel.Get();
    if (!broken) return;
    // Only direct children count as pieces; anything deeper moves with its parent piece.
    for (int i = 0; i < broken->ChildCount(); ++i) {
        engine::GameObject* piece = broken->Child(i);
        engine::Rigidbody* body = piece->GetComponent<engine::Rigidbody>();
        if (!body) body = piece->AddComponent<engine::Rigidbody>();
        // Kinematic pieces ignore forces and gravity, so the broken model holds together until
        // Explode releases it.
        body->SetIsKinematic(true);
        ExplodedModelPieces.emplace_back(body);
        ExplodedModelPiecesPos.push_back(piece->GetTransform()->LocalPosition());
    }
}

void ExplodingObjectBase::Awake() {
    if (!Model || !ExplodedModel) return;
    Model->SetActive(true);
    ExplodedModel->SetActive(false);
    // Covers an object whose references were set without a piece list; a list already filled keeps
    // its recorded positions.
    if (ExplodedModelPieces.empty()) BuildPieceList();
}

// An object switched off after exploding shows its intact model when it is enabled again.
void ExplodingObjectBase::OnDisable() { ResetObject(); }

void ExplodingObjectBase::ResetObject() {
    if (Model) Model->SetActive(true);
    if (ExplodedModel) ExplodedModel->SetActive(false);
}

void ExplodingObjectBase::Explode(Vector3 ExplosionCenter) {
    // Without a broken model nothing happens, and the intact one stays visible.
    if (!ExplodedModel) return;
    if (Model) Model->SetActive(false);
    ExplodedModel->SetActive(true);
    for (size_t i = 0; i < ExplodedModelPieces.size(); ++i) {
        engine::Rigidbody* piece = ExplodedModelPieces[i].Get();
        m_DummyPiece = piece;
        // A piece destroyed since the list was built is skipped, but its index stays, so the later
        // positions still match.
        if (!piece) continue;
        engine::Transform* t = piece->GetTransform();
        t->SetLocalPosition(ExplodedModelPiecesPos[i]);
        // Rest rotations are not recorded: every piece restarts unrotated relative to its parent.
        t->SetLocalRotation(engine::Quaternion::Identity());
        // A body that has flown keeps its own pose until it is moved there too.
        piece->SetPosition(t->Position());
        piece->SetRotation(t->Rotation());
        // Removes speed left from an earlier explosion, which would otherwise add to the new
        // impulses.
        piece->SetVelocity(Vector3::Zero());
        piece->SetAngularVelocity(Vector3::Zero());
        // Must precede the forces below, since a kinematic body does not respond to them.
        piece->SetIsKinematic(false);
        // Drawn in this order for every piece: strength, upward modifier, sideways push, torque x, y, z.
        const float strength = engine::Random::Range(ExplosionForceRange.x, ExplosionForceRange.y);
        const float up = engine::Random::Range(ExplosionUpModifierRange.x, ExplosionUpModifierRange.y);
        piece->AddExplosionForce(strength, ExplosionCenter, ExplosionRadius, up, engine::eForceMode::Impulse);
        // The push goes either way along the world's x axis: a HorizontalForce of 3 draws from -3
        // to 3.
        const float h = engine::Random::Range(-HorizontalForce, HorizontalForce);
        piece->AddForce(Vector3::Right() * h, engine::eForceMode::Impulse);
        const float a = engine::Random::Range(-Torque, Torque);
        const float b = engine::Random::Range(-Torque, Torque);
        const float c = engine::Random::Range(-Torque, Torque);
        piece->AddTorque(Vector3::Right() * a + Vector3::Up() * b + Vector3::Forward() * c,
                         engine::eForceMode::Impulse);
    }
    m_DummyPiece = nullptr;
}

// Covers only the tuning values; the models and pieces come from SetRefs.
void ExplodingObjectBase::Reflect(engine::FieldList<ExplodingObjectBase>& f) {
    using T = ExplodingObjectBase;
    Fields(f)("ExplosionForceRange", &T::ExplosionForceRange)("ExplosionUpModifierRange", &T::ExplosionUpModifierRange)(
        "HorizontalForce", &T::HorizontalForce)("Torque", &T::Torque)("ExplosionRadius", &T::ExplosionRadius)(
        "ExplosionSound", &T::ExplosionSound);
}

} // namespace QuorvelSDKSlim
