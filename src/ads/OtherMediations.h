// The two adapters the game carries besides MAX. The ironSource adapter has no network behind it: its start does
// nothing, so the ads manager never initialises with it. Tavik is a network without an SDK: it initialises at once,
// its banner only reports, and its interstitials and rewarded videos read available but never show.
#pragma once
#include <functional>

#include "ads/AdEvents.h"
#include "ads/IAdParts.h"
#include "ads/IMediationNetwork.h"
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

/// An adapter whose operations go to its three parts (the first of each kind among its descendants).
template <class TBanner, class TInterstitial, class TRewardVideo>
class PartsMediation : public engine::Behaviour, public IMediationNetwork {
public:
    bool IsInit() const override { return m_IsInit; }
    // Stores the flag only: it neither starts the adapter nor raises the initialised event.
    void SetIsInit(bool i_Value) override { m_IsInit = i_Value; }
    using engine::Behaviour::SetRefs;
    // Fills only the references that are still empty, so running it from both OnValidate and Awake
    // keeps the parts found earlier. A kind with no component leaves its reference empty, which
    // the forwarding methods below allow for.
    void SetRefs() override {
        if (!m_Banner) m_Banner = GetComponentInChildren<TBanner>(true);
        if (!m_Interstitial) m_Interstitial = GetComponentInChildren<TInterstitial>(true);
        if (!m_RewardVideo) m_RewardVideo = GetComponentInChildren<TRewardVideo>(true);
    }
    void OnValidate() override { SetRefs(); }
    void Awake() override { SetRefs(); }
    // A missing part reads as unavailable, because && stops before the empty reference is used.
    bool IsInterstitialAvailable() override { return m_Interstitial && m_Interstitial->IsInterstitialAvailable(); }
    bool IsRewardVideoAvailable() override { return m_RewardVideo && m_RewardVideo->IsRewardVideoAvailable(); }
    // Without a banner part the request is dropped and no event reaches i_Events, so a caller must
    // not count on an answer; the other show requests behave the same way.
    void ShowBanner(BannerEvents& i_Events) override {
        if (m_Banner) m_Banner->ShowBanner(i_Events);
    }
    void ShowInterstitial(InterstitialEvents& i_Events, bool i_IsDummyAd) override {
        if (m_Interstitial) m_Interstitial->ShowInterstitial(i_Events, i_IsDummyAd);
    }
    void ShowRewardVideo(RewardVideoEvents& i_Events, bool i_IsDummyAd) override {
        if (m_RewardVideo) m_RewardVideo->ShowRewardVideo(i_Events, i_IsDummyAd);
    }
    void HideBanner() override {
        if (m_Banner) m_Banner->HideBanner();
    }
    void DestroyBanner() override {
        if (m_Banner) m_Banner->DestroyBanner();
    }
    void LoadInterstitial() override {
        if (m_Interstitial) m_Interstitial->LoadInterstitial();
    }
    engine::Event<>& OnInterstitialAdReadyEvent() override { return m_OnInterstitialAdReadyEvent; }
    engine::Event<>& OnInitializedCallback() override { return m_OnInitializedCallback; }
    // Gives direct access to the part, past the forwarding methods and their checks, so a caller
    // has to allow for an adapter without one.
    IBanner* Banner() override { return m_Banner.Get(); }
    IInterstitial* Interstitial() override { return m_Interstitial.Get(); }
    IRewardVideo* RewardVideo() override { return m_RewardVideo.Get(); }

protected:
    // Starts false; an adapter's Init has to set it before raising the initialised event, so that
    // subscribers see a started adapter.
    bool m_IsInit = false;
    engine::Ref<TBanner> m_Banner;
    engine::Ref<TInterstitial> m_Interstitial;
    engine::Ref<TRewardVideo> m_RewardVideo;
    engine::Event<> m_OnInterstitialAdReadyEvent;
    engine::Event<> m_OnInitializedCallback;
};

// ----- ironSource: no network behind it -----

class IronSourceBanner : public engine::Behaviour, public IBanner {
public:
    void Initialize() override {}
    void ShowBanner(BannerEvents&) override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    void SimulateFailedBannerLoad() override {}
    void OnApplicationPause(bool) override {}
    static void Reflect(engine::FieldList<IronSourceBanner>& f);
};

// Reads unavailable and ignores requests, so code that asks for readiness first does not get as
// far as a show that would report nothing.
class IronSourceInterstitial : public engine::Behaviour, public IInterstitial {
public:
    void Initialize() override {}
    bool IsInterstitialAvailable() override { return false; }
    void ShowInterstitial(InterstitialEvents&, bool) override {}
    void LoadInterstitial() override {}
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedInterstitialLoad() override {}
    static void Reflect(engine::FieldList<IronSourceInterstitial>& f);
};

// Follows the same rule for rewarded videos: unavailable at all times, and a show or a simulation
// sends neither a reward nor a close event.
class IronSourceRewardVideo : public engine::Behaviour, public IRewardVideo {
public:
    void Initialize() override {}
    bool IsRewardVideoAvailable() override { return false; }
    void ShowRewardVideo(RewardVideoEvents&, bool) override {}
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedRewardVideoLoad() override {}
    static void Reflect(engine::FieldList<IronSourceRewardVideo>& f);
};

// Takes its routing to the parts from the template. Its Init leaves m_IsInit alone, so IsInit
// stays false unless SetIsInit is called.
class IronSourceMediation : public PartsMediation<IronSourceBanner, IronSourceInterstitial, IronSourceRewardVideo> {
public:
    /// Does nothing: the initialised callback never runs.
    void Init(std::function<void()> i_InitializedCallback) override { (void)i_InitializedCallback; }
    static void Reflect(engine::FieldList<IronSourceMediation>& f);
};

// ----- Tavik: a placeholder network -----

class TavikBanner : public engine::Behaviour, public IBanner {
public:
    std::string AndroidPlacementId = "banner_android";
    std::string IOSPlacementId = "banner_ios";

    void Initialize() override {}
    void ShowBanner(BannerEvents& i_Events) override {
        // Kept so that HideBanner can report to the same record; the caller's object has to
        // outlive that use.
        m_Events = &i_Events;
        i_Events.OnShown();
    }
    /// Hiding reports the banner destroyed, then hidden.
    void HideBanner() override {
        // Hiding before the first show has no record to report to. The pointer is not cleared
        // afterwards, so show, hide, hide gives shown once, then destroyed and hidden twice.
        if (!m_Events) return;
        m_Events->OnDestroyed();
        m_Events->OnHidden();
    }
    // Sends nothing: the destroyed event comes from HideBanner alone.
    void DestroyBanner() override {}
    void SimulateFailedBannerLoad() override {}
    void OnApplicationPause(bool) override {}
    static void Reflect(engine::FieldList<TavikBanner>& f);

private:
    // Not owned; null until the first ShowBanner, then the record of the latest one.
    BannerEvents* m_Events = nullptr;
};

// Availability here does not promise a show: ShowInterstitial returns without an event, so callers
// must not wait for opened or closed.
class TavikInterstitial : public engine::Behaviour, public IInterstitial {
public:
    void Initialize() override {}
    bool IsInterstitialAvailable() override { return true; }
    void ShowInterstitial(InterstitialEvents&, bool) override {}
    void LoadInterstitial() override {}
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedInterstitialLoad() override {}
    static void Reflect(engine::FieldList<TavikInterstitial>& f);
};

// No success or close event is sent, so a reward tied to those events is not granted through this
// part.
class TavikRewardVideo : public engine::Behaviour, public IRewardVideo {
public:
    void Initialize() override {}
    bool IsRewardVideoAvailable() override { return true; }
    void ShowRewardVideo(RewardVideoEvents&, bool) override {}
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedRewardVideoLoad() override {}
    static void Reflect(engine::FieldList<TavikRewardVideo>& f);
};

class TavikMediation : public PartsMediation<TavikBanner, TavikInterstitial, TavikRewardVideo> {
public:
    /// Initialises the parts, then reports ready at once.
    void Init(std::function<void()> i_InitializedCallback) override {
        // Has to be subscribed before the Raise at the end of this same call, which would
        // otherwise pass it by; an empty function is left out.
        if (i_InitializedCallback) m_OnInitializedCallback.Subscribe(this, std::move(i_InitializedCallback));
        // Each part is optional, so an adapter with none of them still reports itself initialised.
        if (this->m_Banner) this->m_Banner->Initialize();
        if (this->m_Interstitial) this->m_Interstitial->Initialize();
        if (this->m_RewardVideo) this->m_RewardVideo->Initialize();
        this->m_IsInit = true;
        this->m_OnInitializedCallback.Raise();
    }
    static void Reflect(engine::FieldList<TavikMediation>& f);
};
