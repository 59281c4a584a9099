/*
 * Answers the ads code's questions about what is switched on, from which level and how often.
 * Apart from the dummy-ads switch, which is a field of this object, the values live in the remote
 * settings: getters read them at each call and setters write them there, so nothing here can go
 * stale.
 */
#include "core/AdsMediationVariablesEditor.h"

#include "core/ConfigFields.h"
#include "core/DevelopmentBuild.h"
#include "core/Managers.h"
#include "remote/RemoteSettingsManager.h"

namespace {
// Prefers the manager held by the registry and falls back to the singleton while that reference is
// empty. The registry and one of the two managers must exist before a remote-backed getter or
// setter is called.
FirebaseRemoteConfig& Remote() {
    RemoteSettingsManager* remote = Managers::Instance()->RemoteSettings.Get();
    if (!remote) remote = RemoteSettingsManager::Instance();
    return remote->FirebaseRemoteConfig;
}
} // namespace

// Outside a development build this is false whatever the configuration or the setter stored.
bool AdsMediationVariablesEditor::UseDummyAdsOnDevice() const { return kDevelopmentBuild && m_UseDummyAdsOnDevice; }

// The field is stored before the event is raised, so a listener that reads it back finds the new
// value. Setting the same value again raises the event again.
void AdsMediationVariablesEditor::SetForceUseDummyAdsOnDevice(bool i_Use) {
    m_UseDummyAdsOnDevice = i_Use;
    OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent.Raise(i_Use);
}

bool AdsMediationVariablesEditor::IsAdsEnabled() const { return Remote().IsAdsEnabled.Value(); }
void AdsMediationVariablesEditor::SetIsAdsEnabled(bool v) { Remote().IsAdsEnabled.SetToDefaultValue(v, false); }
bool AdsMediationVariablesEditor::IsBannerEnabled() const { return Remote().IsBannerEnabled.Value(); }
void AdsMediationVariablesEditor::SetIsBannerEnabled(bool v) { Remote().IsBannerEnabled.SetToDefaultValue(v, false); }
bool AdsMediationVariablesEditor::IsInterstitialEnabled() const { return Remote().IsInterstitialEnabled.Value(); }
void AdsMediationVariablesEditor::SetIsInterstitialEnabled(bool v) {
    Remote().IsInterstitialEnabled.SetToDefaultValue(v, false);
}
bool AdsMediationVariablesEditor::IsRewardVideosEnabled() const { return Remote().IsRewardVideosEnabled.Value(); }
void AdsMediationVariablesEditor::SetIsRewardVideosEnabled(bool v) {
    Remote().IsRewardVideosEnabled.SetToDefaultValue(v, false);
}
int AdsMediationVariablesEditor::InterstitialMinLevel() const { return Remote().InterstitialMinLevel.Value(); }
void AdsMediationVariablesEditor::SetInterstitialMinLevel(int v) {
    Remote().InterstitialMinLevel.SetToDefaultValue(v, false);
}
int AdsMediationVariablesEditor::RewardVideoCoolDown() const { return Remote().RewardVideoCoolDown.Value(); }
void AdsMediationVariablesEditor::SetRewardVideoCoolDown(int v) {
    Remote().RewardVideoCoolDown.SetToDefaultValue(v, false);
}
int AdsMediationVariablesEditor::InterstitialCoolDown() const { return Remote().InterstitialCoolDown.Value(); }
void AdsMediationVariablesEditor::SetInterstitialCoolDown(int v) {
    Remote().InterstitialCoolDown.SetToDefaultValue(v, false);
}

// Only the dummy-ads switch is read from the configuration; the remote-backed values have no field
// here.
void AdsMediationVariablesEditor::Reflect(engine::FieldList<AdsMediationVariablesEditor>& f) {
    f.Field("m_UseDummyAdsOnDevice", &AdsMediationVariablesEditor::m_UseDummyAdsOnDevice);
}
