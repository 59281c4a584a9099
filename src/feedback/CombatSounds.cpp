#include "feedback/CombatSounds.h"

#include <cmath>

#include "config/GameConfig.h"
#include "core/CombatEvents.h"
#include "engine/core/Time.h"
#include "feedback/SoundManager.h"

namespace {

using Clip = SoundManagerBase::AudioClipPtr SoundManagerBase::*;
using Tuned = float SoundEffectLevels::*;

/// Channels that fire once a physics step (hits, spikes) or several times at one moment (a car's parts flying off
/// as it blows up) play their sound at most once per gap of real time, so voices are not spent on a wall of copies.
struct Limited {
    Clip Sound;
    Tuned Level;
    Tuned Gap;
    /// When one of the kind last played, in real seconds; kinds that share it share their gap.
    float* Last;

    /// The manager, when the sound is due now; null when there is none or the last one was too recent.
    SoundManager* Due() {
        if (SoundManager::IsInstanceNull()) return nullptr;
        const SoundEffectLevels& effects = GameConfig::Instance()->Sound.Effects;
        const float now = engine::Time::UnscaledTime();
        if (now >= *Last && now - *Last < effects.*Gap) return nullptr; // an earlier time is a new run
        *Last = now;
        return SoundManager::Instance();
    }
    /// Centred: sounds of the player's own fight.
    void Play() {
        if (SoundManager* sound = Due()) sound->PlaySFX(sound->*Sound, GameConfig::Instance()->Sound.Effects.*Level);
    }
    /// Placed where it happened, as heard from the camera.
    void PlayAt(engine::Vector3 i_Point) {
        if (SoundManager* sound = Due())
            sound->PlaySFXAt(sound->*Sound, GameConfig::Instance()->Sound.Effects.*Level, i_Point);
    }
};

float s_HitLast = -1e9f, s_PartBreakLast = -1e9f, s_BoomLast = -1e9f, s_CannonShotLast = -1e9f, s_SpikeLast = -1e9f,
      s_PickupLast = -1e9f, s_CoinLast = -1e9f;

Limited s_Hit{&SoundManagerBase::HitSFX, &SoundEffectLevels::Hit, &SoundEffectLevels::HitGap, &s_HitLast};
Limited s_PartBreak{&SoundManagerBase::PartBreakSFX, &SoundEffectLevels::PartBreak, &SoundEffectLevels::PartBreakGap,
                    &s_PartBreakLast};
// A blast that kills a car is one boom, not a blast and an explosion on top of each other at the same spot.
Limited s_Explosion{&SoundManagerBase::ExplosionSFX, &SoundEffectLevels::Explosion, &SoundEffectLevels::ExplosionGap,
                    &s_BoomLast};
Limited s_Blast{&SoundManagerBase::BlastSFX, &SoundEffectLevels::Blast, &SoundEffectLevels::BlastGap, &s_BoomLast};
Limited s_CannonShot{&SoundManagerBase::CannonShotSFX, &SoundEffectLevels::CannonShot,
                     &SoundEffectLevels::CannonShotGap, &s_CannonShotLast};
Limited s_Spike{&SoundManagerBase::SpikeHitSFX, &SoundEffectLevels::SpikeHit, &SoundEffectLevels::SpikeHitGap,
                &s_SpikeLast};
Limited s_Pickup{&SoundManagerBase::PickupBreakSFX, &SoundEffectLevels::PickupBreak, &SoundEffectLevels::PickupBreakGap,
                 &s_PickupLast};

Limited s_CoinEarned{&SoundManagerBase::CoinSFX, &SoundEffectLevels::CoinEarned, &SoundEffectLevels::CoinEarnedGap,
                     &s_CoinLast};

SoundManager* Sound() { return SoundManager::IsInstanceNull() ? nullptr : SoundManager::Instance(); }

} // namespace

void CombatSounds::Listen() {
    static const bool once = [] {
        static const char owner = 0;
        SawHitEvent::Register(&owner, [](bool, engine::Vector3 i_At) {
            if (SoundManager* sound = Sound()) sound->SawContact(i_At);
        });
        CarDamagedEvent::Register(&owner, [](bool) { s_Hit.Play(); });
        PartBrokenEvent::Register(&owner, [](bool, engine::Vector3 i_At) { s_PartBreak.PlayAt(i_At); });
        CarExplodedEvent::Register(&owner, [](bool, engine::Vector3 i_At) { s_Explosion.PlayAt(i_At); });
        CannonFiredEvent::Register(&owner, [](engine::Vector3 i_At, float) { s_CannonShot.PlayAt(i_At); });
        CannonBlastEvent::Register(&owner, [](engine::Vector3 i_At) { s_Blast.PlayAt(i_At); });
        SpikeHitEvent::Register(&owner, [](engine::Vector3 i_At) { s_Spike.PlayAt(i_At); });
        PickupBrokenEvent::Register(&owner, [](engine::Vector3 i_At) { s_Pickup.PlayAt(i_At); });
        CoinsEarnedEvent::Register(&owner, [](int i_Amount, engine::Vector3 i_At) {
            if (i_Amount > 0) s_CoinEarned.PlayAt(i_At);
        });
        CarEngineEvent::Register(&owner, [](const void* i_Car, bool i_IsPlayer, engine::Vector3 i_At, float i_Speed) {
            if (SoundManager* sound = Sound()) sound->ReportMover(i_Car, eWorldLoop::Engine, i_IsPlayer, i_At, i_Speed);
        });
        BallMovingEvent::Register(
            &owner, [](const void* i_Ball, bool i_Rolls, engine::Vector3 i_At, engine::Vector3 i_Velocity) {
                SoundManager* sound = Sound();
                if (!sound) return;
                if (i_Rolls) {
                    const float speed = std::sqrt(i_Velocity.x * i_Velocity.x + i_Velocity.z * i_Velocity.z);
                    sound->ReportMover(i_Ball, eWorldLoop::Roll, false, i_At, speed);
                } else {
                    sound->ReportMover(i_Ball, eWorldLoop::Whistle, false, i_At, -i_Velocity.y);
                }
            });
        return true;
    }();
    (void)once;
}
