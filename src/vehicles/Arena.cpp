/*
 * Drops platforms on a timer that level events switch on and off. Update waits out the quiet
 * start, then counts towards the next drop, and DropNextPlatform starts the flicker and moves the
 * index on. The order of drops is the order in which SetRefs gathered the platforms.
 */
#include "vehicles/Arena.h"

#include <algorithm>

#include "core/ConfigFields.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/GameManagerBase.h"
#include "vehicles/Zell_MaterialFlicker.h"

void Arena::OnEnable() {
    GameManagerBase::OnLevelStarted.Subscribe(this, &Arena::onLevelStarted);
    GameManagerBase::OnLevelCompleted.Subscribe(this, &Arena::onLevelEnded);
    GameManagerBase::OnLevelFailedNoContinue.Subscribe(this, &Arena::onLevelEnded);
}

void Arena::OnDisable() {
    GameManagerBase::OnLevelStarted.Unsubscribe(this, &Arena::onLevelStarted);
    GameManagerBase::OnLevelCompleted.Unsubscribe(this, &Arena::onLevelEnded);
    GameManagerBase::OnLevelFailedNoContinue.Unsubscribe(this, &Arena::onLevelEnded);
}

void Arena::onLevelStarted() { m_IsActive = true; }

// A win or a final failure stops the drops.
void Arena::onLevelEnded() { m_StopCountDown = true; }

void Arena::Update() {
    if (!m_IsActive || m_StopCountDown) return;
    const float dt = engine::Time::DeltaTime();
    m_FirstDelayTimer += dt;
    if (m_FirstDelayTimer < FirstDelay) return;
    // Starts counting in the frame that ends the first delay. With the defaults of 5 and 10
    // seconds, the first drop comes about 15 seconds after the level starts and later ones about
    // 10 seconds apart.
    m_FieldFallDownTimer += dt;
    // The last platform of the list never drops.
    if (m_FieldFallDownTimer >= m_FallDownTime && m_NextPlatformIndex + 1 < PlatformCount()) {
        m_CanPlatformFall = false;
        DropNextPlatform();
    }
}

void Arena::DropNextPlatform() {
    // A platform that no longer exists still uses up its turn: the timer restarts and the index
    // advances.
    if (Zell_MaterialFlicker* platform = m_GroundRbs[size_t(m_NextPlatformIndex)].Get()) platform->StartFlicker();
    m_CanPlatformFall = true;
    m_FieldFallDownTimer = 0.0f;
    ++m_NextPlatformIndex;
}

void Arena::SetRefs(engine::SetRefsContext& i_Context) {
    (void)i_Context;
    std::vector<Zell_MaterialFlicker*> platforms;
    GetComponentsInChildren(platforms, true);
    m_GroundRbs.assign(platforms.begin(), platforms.end());
}

void Arena::Reflect(engine::FieldList<Arena>& f) {
    Fields(f)("FirstDelay", &Arena::FirstDelay)("m_FallDownTime", &Arena::m_FallDownTime);
}

bool Arena::PlatformXRange(float& o_Min, float& o_Max) const {
    bool any = false;
    for (const engine::Ref<Zell_MaterialFlicker>& platform : m_GroundRbs) {
        const Zell_MaterialFlicker* flicker = platform.Get();
        const engine::Renderer* renderer = flicker ? flicker->TargetRenderer.Get() : nullptr;
        if (!renderer) continue;
        const engine::Bounds b = renderer->Bounds();
        // The first renderer found sets both ends, so the caller's starting values don't matter.
        // With no renderer, both outputs stay untouched.
        o_Min = any ? std::min(o_Min, b.Min().x) : b.Min().x;
        o_Max = any ? std::max(o_Max, b.Max().x) : b.Max().x;
        any = true;
    }
    return any;
}
