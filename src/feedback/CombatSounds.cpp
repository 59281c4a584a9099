#include "feedback/CombatSounds.h"

#include <algorithm>

#include "core/CombatEvents.h"
#include "engine/core/Time.h"
#include "feedback/SoundManager.h"

namespace {

using Clip = SoundManagerBase::AudioClipPtr SoundManagerBase::*;

/// Channels that fire once a physics step (hits) or several times at one moment (a car's parts flying off as it
/// blows up) play their sound at most once per gap of real time, so voices are not spent on a wall of copies.
struct Limited {
    Clip Sound;
    float Gap;
    float Scale;
    float Last = -1e9f;

    void Play() {
        if (SoundManager::IsInstanceNull()) return;
        const float now = engine::Time::UnscaledTime();
        if (now >= Last && now - Last < Gap) return; // an earlier time is a new run
        Last = now;
        SoundManager* sound = SoundManager::Instance();
        sound->PlaySFX(sound->*Sound, Scale);
    }
};

Limited s_Hit{&SoundManagerBase::HitSFX, 0.18f, 0.45f};
Limited s_PartBreak{&SoundManagerBase::PartBreakSFX, 0.08f, 0.7f};
Limited s_Explosion{&SoundManagerBase::ExplosionSFX, 0.1f, 0.75f};
Limited s_CannonShot{&SoundManagerBase::CannonShotSFX, 0.05f, 0.7f};

// Coins fly to the counter for about this long before they land; each landing coin ticks.
constexpr float kCoinFlight = 0.55f;
constexpr float kCoinSpacing = 0.07f;
constexpr int kMostCoinTicks = 6;

} // namespace

void CombatSounds::Listen() {
    static const bool once = [] {
        static const char owner = 0;
        SawHitEvent::Register(&owner, [](bool) {
            if (!SoundManager::IsInstanceNull()) SoundManager::Instance()->SawContact();
        });
        CarDamagedEvent::Register(&owner, [](bool) { s_Hit.Play(); });
        PartBrokenEvent::Register(&owner, [](bool) { s_PartBreak.Play(); });
        CarExplodedEvent::Register(&owner, [](bool, engine::Vector3) { s_Explosion.Play(); });
        CannonFiredEvent::Register(&owner, [](engine::Vector3, float) { s_CannonShot.Play(); });
        CoinsEarnedEvent::Register(&owner, [](int i_Amount, engine::Vector3) {
            if (SoundManager::IsInstanceNull() || i_Amount <= 0) return;
            SoundManager::Instance()->PlayCoinTicks(std::min(i_Amount, kMostCoinTicks), kCoinFlight, kCoinSpacing);
        });
        return true;
    }();
    (void)once;
}
