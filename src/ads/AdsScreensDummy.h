// The stand-in ad screens of dummy ads: a full-screen "interstitial" and a full-screen "rewarded video" that open
// when a request of that format opens, with buttons that finish the ad through the adapter's parts as if the
// network had reported it (closed, closed with the reward, or failed without it).
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Button;
class GameObject;
} // namespace engine

class AdsScreensDummy : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> InterstitialScreen;
    engine::Ref<engine::GameObject> RewardVideoScreen;
    engine::Ref<engine::Button> InterstitialScreenCloseButton;
    engine::Ref<engine::Button> RewardVideoScreenCloseButton;
    engine::Ref<engine::Button> RewardVideoScreenFailButton;

    /// Reacts to requests: with the scene's override, or while dummy ads are in use.
    bool IsEnabled() const;
    bool IsRegistered() const { return m_IsRegistered; }

    /// Binds the screens "InterstitialScreen" and "RewardVideoScreen" and their buttons "InterstitialCloseButton",
    /// "RewardVideoCloseButton" and "RewardVideoFailButton" (each button optional).
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::FieldList<AdsScreensDummy>& f);

private:
    void Register();
    void Unregister();
    void onUseDummyAdsChanged(bool i_Use);
    void OnInterstitialOpened(const std::string& i_Placement);
    void OnRewardVideoOpened(const std::string& i_Placement);
    void onInterstitialClose();
    void onRewardVideoClose();
    void onRewardVideoFail();

    /// The scene's override: react even without dummy ads.
    bool m_IsAdsScreensDummyEnabledEditor = false;
    bool m_OriginalUseDummyAdsOnDeviceValue = false;
    bool m_IsRegistered = false;
};
