// The ads section's switches and counters that live in the remote settings: reading one gives the remote value of
// the same name, writing one sets that value's default. They are defined here, above the remote settings, so the
// configuration itself stays below them.
#include "config/AdsMediationVariablesEditor.h"
#include "remote/RemoteSettingsManager.h"

namespace {
FirebaseRemoteConfig& Remote() { return RemoteSettingsManager::Instance()->FirebaseRemoteConfig; }
} // namespace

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
