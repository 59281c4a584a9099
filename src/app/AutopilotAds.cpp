// The autopilot and the ads: it watches rewarded videos as a player keen on coins would. On the reward screen it
// waits for the needle to reach its chosen multiplier (×3 or more) and claims; on the revive screen it revives; on
// an ad it waits for the end, or closes a seeded share of rewarded videos early (which must pay nothing).
#include <algorithm>
#include <cstdio>

#include "ads/AdsManager.h"
#include "app/Autopilot.h"
#include "app/UiActions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "screens/Button_ClaimMoney_RV_1.h"
#include "screens/HouseAdScreen.h"

namespace {

// Real seconds the autopilot looks at a finished ad before closing it, as a person reading "Reward earned!".
constexpr float kAfterAdEnd = 0.5f;
// Real seconds after asking for a video before other screens may be tapped, when the video never showed.
constexpr float kVideoWait = 5.0f;
// Real seconds the autopilot waits on the reward screen for its multiplier before letting the video go.
constexpr float kOfferPatience = 8.0f;
constexpr float kTapPause = 0.6f;

// A button that is on screen and can be pressed, and the point to tap it at.
bool Tappable(engine::Scene& i_Scene, const char* i_Name, engine::Vector2& o_Point) {
    engine::GameObject* target = i_Scene.Find(i_Name);
    if (!target) return false;
    auto* button = target->GetComponent<engine::Button>();
    if (!button || !button->IsInteractable()) return false;
    return UiObjectCentre(i_Scene, i_Name, o_Point);
}

} // namespace

void Autopilot::traceAd(const char* i_What, const std::string& i_Detail) {
    if (!m_TraceAds) return;
    std::printf("ad %s %s frame %d\n", i_What, i_Detail.c_str(), engine::Time::FrameCount());
    std::fflush(stdout);
}

bool Autopilot::StopAfterAd(const std::string& i_Event, float i_Seconds) {
    if (i_Event != "opened" && i_Event != "rewarded" && i_Event != "interstitial") return false;
    m_StopEvent = i_Event;
    m_StopAfter = std::max(0.0f, i_Seconds);
    return true;
}

void Autopilot::adEvent(const char* i_Kind) {
    if (m_StopCountdown < 0.0f && !m_StopEvent.empty() && m_StopEvent == i_Kind) m_StopCountdown = m_StopAfter;
}

void Autopilot::countDownToStop() {
    if (m_StopCountdown < 0.0f) return;
    m_StopCountdown -= engine::Time::UnscaledDeltaTime();
    if (m_StopCountdown <= 0.0f) m_StoppedAfterAd = true;
}

void Autopilot::SeedAds(uint32_t i_Seed) { m_AdRandom.InitState(i_Seed ^ 0x5A17ADu); }

void Autopilot::subscribeAds(bool i_Subscribe) {
    auto& rewarded = AdsManagerBase::RewardVideoEventsGlobal;
    if (i_Subscribe) {
        rewarded.OpenEvent.Subscribe(this, &Autopilot::onRewardedOpened);
        rewarded.CloseEvent.Subscribe(this, &Autopilot::onRewardedClosed);
        rewarded.FailEvent.Subscribe(this, &Autopilot::onRewardedFailed);
        AdsManagerBase::InterstitialEventsGlobal.ShownEvent.Subscribe(this, &Autopilot::onInterstitialShown);
        AdsManagerBase::BannerEventsGlobal.ShownEvent.Subscribe(this, &Autopilot::onBannerShown);
    } else {
        rewarded.OpenEvent.Unsubscribe(this, &Autopilot::onRewardedOpened);
        rewarded.CloseEvent.Unsubscribe(this, &Autopilot::onRewardedClosed);
        rewarded.FailEvent.Unsubscribe(this, &Autopilot::onRewardedFailed);
        AdsManagerBase::InterstitialEventsGlobal.ShownEvent.Unsubscribe(this, &Autopilot::onInterstitialShown);
        AdsManagerBase::BannerEventsGlobal.ShownEvent.Unsubscribe(this, &Autopilot::onBannerShown);
    }
}

AutopilotLevelResult* Autopilot::adLevel() {
    // As the coins: during play the level being played, after its end the level just reported.
    if (m_Phase == ePhase::Driving) return &m_Current;
    return m_Results.empty() ? nullptr : &m_Results.back();
}

void Autopilot::onRewardedOpened(const std::string& i_Placement) {
    traceAd("rewarded opened", i_Placement);
    adEvent("opened");
    if (AutopilotLevelResult* level = adLevel()) ++level->RewardedShown;
}

void Autopilot::onRewardedClosed(const std::string& i_Placement, bool i_IsRVSuccess) {
    traceAd(i_IsRVSuccess ? "rewarded closed with reward" : "rewarded closed without reward", i_Placement);
    m_AwaitingVideo = false;
    if (i_IsRVSuccess) {
        adEvent("rewarded");
        ++m_AdTotals.Watched;
        // The claimed reward flies to the counter after the close: those coins are the video's.
        if (i_Placement == "LevelCompleted_ClaimRV") m_AdPaying = true;
    } else {
        ++m_AdTotals.ClosedEarly;
    }
}

void Autopilot::onRewardedFailed(const std::string& i_Placement, const IAdNetworkError&) {
    traceAd("rewarded failed", i_Placement);
    m_AwaitingVideo = false;
    ++m_AdTotals.Failed;
}

void Autopilot::onInterstitialShown(const std::string& i_Placement) {
    traceAd("interstitial opened", i_Placement);
    adEvent("opened");
    adEvent("interstitial");
    if (AutopilotLevelResult* level = adLevel()) ++level->InterstitialsShown;
}

void Autopilot::onBannerShown(const std::string&) {
    if (AutopilotLevelResult* level = adLevel()) ++level->BannersShown;
}

bool Autopilot::handleAds(engine::Scene& i_Scene) {
    countDownToStop();
    if (watchAd(i_Scene)) return true;
    if (m_AwaitingVideo) {
        m_SinceVideoRequest += engine::Time::UnscaledDeltaTime();
        if (m_SinceVideoRequest < kVideoWait) return true;
        m_AwaitingVideo = false;
    }
    return offerRewardedVideos(i_Scene);
}

bool Autopilot::watchAd(engine::Scene& i_Scene) {
    HouseAdScreen* ad = i_Scene.FindObjectOfType<HouseAdScreen>();
    if (!ad || !ad->IsShowingAd()) {
        m_AdDecided = false;
        return false;
    }
    const float dt = engine::Time::UnscaledDeltaTime();
    if (!m_AdDecided) {
        m_AdDecided = true;
        m_AdWatchTime = 0.0f;
        m_AdEndedFor = 0.0f;
        const bool rewarded = ad->ShownFormat() == engine::eAdFormat::Rewarded;
        // Both draws are made for every ad, so the choices of later ads do not depend on this ad's format.
        const float early = m_AdRandom.Value();
        m_CloseEarlyAfter = m_AdRandom.Range(1.0f, 5.0f);
        m_CloseEarly = rewarded && early < kCloseEarlyShare;
    }
    m_AdWatchTime += dt;
    if (ad->IsWatchedToEnd()) m_AdEndedFor += dt;
    const bool close =
        ad->IsWatchedToEnd() ? m_AdEndedFor >= kAfterAdEnd : m_CloseEarly && m_AdWatchTime >= m_CloseEarlyAfter;
    engine::Vector2 point;
    if (close && m_SinceTap >= kTapPause && Tappable(i_Scene, "Ad Close Button", point)) {
        i_Scene.Module<engine::EventSystem>().Tap(point);
        m_SinceTap = 0.0f;
    }
    return true;
}

bool Autopilot::offerRewardedVideos(engine::Scene& i_Scene) {
    engine::Vector2 point;
    // The revive screen: a video brings the car back. While none is loaded yet the player keeps an eye on the
    // button until the countdown runs out (which ends the level as declining would).
    engine::GameObject* revive = i_Scene.Find("Revive Button");
    if (revive && !Tappable(i_Scene, "Revive Button", point)) return true;
    if (revive) {
        if (m_SinceTap < kTapPause) return true;
        ++m_AdTotals.Offered;
        i_Scene.Module<engine::EventSystem>().Tap(point);
        m_SinceTap = 0.0f;
        m_AwaitingVideo = true;
        m_SinceVideoRequest = 0.0f;
        return true;
    }
    // The reward screen: claim once the needle points at the chosen multiplier.
    engine::GameObject* claimObject = i_Scene.Find("Claim RV Button");
    auto* claim = claimObject ? claimObject->GetComponent<Button_ClaimMoney_RV_1>() : nullptr;
    if (!claim || !Tappable(i_Scene, "RV Button", point)) {
        m_OfferSeen = false;
        return false;
    }
    if (!m_OfferSeen) {
        m_OfferSeen = true;
        m_OfferCounted = false;
        m_OfferTime = 0.0f;
        // Segment i pays ×(i + 2): aim at ×3 or more, up to the dial's best.
        const int best = std::max(3, int(claim->m_MultiplierAngles.size()));
        m_ClaimTarget = m_AdRandom.Range(3, best + 1);
    }
    m_OfferTime += engine::Time::UnscaledDeltaTime();
    // The offer counts once the screen has settled with the video still on offer (a completed skin takes the
    // claim away a moment after the screen opens).
    if (!m_OfferCounted && m_OfferTime >= kTapPause) {
        m_OfferCounted = true;
        ++m_AdTotals.Offered;
    }
    if (m_OfferTime > kOfferPatience) return false;
    if (!m_OfferCounted || claim->m_MoneyMultiplier < m_ClaimTarget || m_SinceTap < kTapPause) return true;
    i_Scene.Module<engine::EventSystem>().Tap(point);
    m_SinceTap = 0.0f;
    m_AwaitingVideo = true;
    m_SinceVideoRequest = 0.0f;
    return true;
}
