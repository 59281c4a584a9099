/*
 * SetRefs collects the pieces into a list ahead of time, and ExlodeParts later throws and shrinks
 * whatever that list holds.
 */
#include "vehicles/FracturedObject.h"

#include "config/GameConfig.h"
#include "core/ZellStaticFunctions.h"
#include "engine/core/SetRefs.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/Shrink.h"

void FracturedObject::ExlodeParts(engine::Vector3 i_HitPoint) {
    (void)i_HitPoint;
    const float force = GameConfig::Instance()->GamePlay.InteractableParameters.ExplosionForce;
    for (auto& piece : m_Shrinks) {
        if (!piece) continue;
        const engine::Vector3 push = ZellStaticFunctions::RandomVector3({-1, -1, -1}, {1, 1, 1});
        if (engine::Rigidbody* body = piece->Body()) {
            // Clearing the old velocity lets the impulse alone set the speed; being an impulse, it
            // moves a heavier piece more slowly.
            body->SetVelocity(engine::Vector3::Zero());
            body->AddForce(push * force, engine::eForceMode::Impulse);
        }
        // A piece without a body is not pushed but still shrinks.
        piece->StartShrink();
    }
}

void FracturedObject::SetRefs(engine::SetRefsContext& i_Context) {
    std::vector<Shrink*> pieces;
    GetComponentsInChildren(pieces, true);
    m_Shrinks.assign(pieces.begin(), pieces.end());
    if (m_Shrinks.empty()) i_Context.AddError("fractured object \"" + Name() + "\" has no Shrink pieces");
}
