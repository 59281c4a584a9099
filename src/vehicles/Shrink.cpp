/*
 * Queues a scale tween to zero whose length and delay are read from the game config at each call,
 * and binds the piece's own Rigidbody, reporting an error if there is none.
 */
#include "vehicles/Shrink.h"

#include "config/GameConfig.h"
#include "engine/core/SetRefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"

void Shrink::StartShrink() {
    const InteractableParameter& p = GameConfig::Instance()->GamePlay.InteractableParameters;
    engine::DOScale(GetTransform(), 0.0f, p.ScaleDuration).SetDelay(p.DelayBeforeShrink);
}

void Shrink::SetRefs(engine::SetRefsContext& i_Context) {
    m_Body = GetComponent<engine::Rigidbody>();
    if (!m_Body) i_Context.AddError("shrinking piece \"" + Name() + "\" has no Rigidbody");
}
