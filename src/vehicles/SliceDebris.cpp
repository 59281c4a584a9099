/*
 * Enabling the component starts a named timer, and disabling it cancels that timer, so a part
 * switched off early leaves no pending removal. When the timer fires, a pooled puff is placed and
 * played at the part and the part's object is switched off, not destroyed.
 */
#include "vehicles/SliceDebris.h"

#include "config/GameConfig.h"
#include "core/ConfigFields.h"
#include "core/ZellStaticFunctions.h"
#include "engine/core/SetRefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/PoolManager.h"

namespace {

// Reads through SetEnabled instead of a plain field; the component counts as enabled unless the
// value read says otherwise.
void SetEnabledField(SliceDebris& o, const engine::Json& j, engine::ReadContext& c) {
    bool enabled = true;
    engine::ReadValue(j, enabled, c);
    o.SetEnabled(enabled);
}

} // namespace

void SliceDebris::OnEnable() {
    Invoke("RemoveDebris", GameConfig::Instance()->GamePlay.GeneralParameters.DebrisDestroyTime,
           [this] { RemoveDebris(); });
}

void SliceDebris::OnDisable() { CancelInvoke("RemoveDebris"); }

void SliceDebris::RemoveDebris() {
    // The body's position is preferred because the body may sit on a child that has moved away
    // from this object. The puff appears 0.3 units higher.
    const engine::Vector3 at = (m_Rb ? m_Rb->Position() : GetTransform()->Position()) + engine::Vector3(0, 0.3f, 0);
    engine::GameObject* puff = PoolManager::Instance()->Dequeue(ePoolType::DeathPoof, at);
    if (auto* particles = ZellStaticFunctions::GetComponentNoAlloc<engine::ParticleSystem>(puff)) particles->Play();
    GetGameObject()->SetActive(false);
}

void SliceDebris::SetRefs(engine::SetRefsContext& i_Context) {
    m_Rb = GetComponentInChildren<engine::Rigidbody>(true);
    if (!m_Rb) i_Context.AddError("debris \"" + Name() + "\" has no Rigidbody below it");
}

void SliceDebris::Reflect(engine::FieldList<SliceDebris>& f) { f.Custom("Enabled", SetEnabledField); }
