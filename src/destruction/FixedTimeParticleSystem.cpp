/*
 * Drives a particle effect by hand: Play rewinds it and sets the flag that lets FixedUpdate
 * simulate one fixed step at a time.
 */
#include "destruction/FixedTimeParticleSystem.h"

#include "core/ConfigFields.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace QuorvelSDKSlim {

void FixedTimeParticleSystem::Play() {
    if (engine::ParticleSystem* effect = ps.Get()) effect->Simulate(0.0f, true, true);
    playing = true;
}

// Ends the stepping only; the effect itself is not told to stop or clear.
void FixedTimeParticleSystem::Stop() { playing = false; }

void FixedTimeParticleSystem::FixedUpdate() {
    if (!playing) return;
    // The last argument is false here and true in Play, so the effect carries on from the previous
    // step.
    if (engine::ParticleSystem* effect = ps.Get()) effect->Simulate(engine::Time::FixedDeltaTime(), true, false);
}

void FixedTimeParticleSystem::SetRefs(engine::SetRefsContext& i_Context) {
    if (!ps) ps = GetComponent<engine::ParticleSystem>();
    if (!ps) i_Context.AddError("fixed-time particles \"" + Name() + "\" has no ParticleSystem");
}

void FixedTimeParticleSystem::Reflect(engine::FieldList<FixedTimeParticleSystem>& f) {
    Fields(f)("playing", &FixedTimeParticleSystem::playing);
}

} // namespace QuorvelSDKSlim
