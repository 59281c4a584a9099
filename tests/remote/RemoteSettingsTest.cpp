// Remote settings: the flush marker over releases, the single update announcement, and the operator's overrides.
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "core/GameTestSupport.h"
#include "engine/platform/KeyValueStore.h"
#include "remote/RemoteSettingsManager.h"

using namespace gametest;

namespace {

class RemoteSettingsTest : public GameTest {
protected:
    /// Wakes the remote settings of a release whose flush marker is `i_Marker`.
    RemoteSettingsManager& Wake(const std::string& i_Marker = "1") {
        engine::GameObject* go = Scene().CreateInactiveGameObject("Remote");
        auto* remote = go->AddComponent<RemoteSettingsManager>();
        remote->FirebaseRemoteConfig.FlushDeviceConfig = i_Marker;
        go->SetActive(true);
        return *remote;
    }
    std::vector<bool> m_Announced;
};

} // namespace

TEST_F(RemoteSettingsTest, ANewFlushMarkerWipesTheStoredValuesOnce) {
    auto kv = [] { return &ProgressStore::Get(); }; // a new run opens the store again
    RemoteSettingsManager* remote = &Wake("1");
    EXPECT_EQ(kv()->GetString("FlushDeviceConfig"), "1") << "a first run stores the marker";
    EXPECT_EQ(remote->FirebaseRemoteConfig.MaxContinueAmount.Value(), 1);
    remote->FirebaseRemoteConfig.MaxContinueAmount.SetValue(0);
    kv()->SetInt("IsAdsEnabled", 0);
    kv()->SetInt("TotalGameWins", 9);

    NewRun();
    remote = &Wake("1");
    EXPECT_EQ(remote->FirebaseRemoteConfig.MaxContinueAmount.Value(), 0) << "the same release keeps received values";

    NewRun();
    remote = &Wake("2");
    EXPECT_EQ(remote->FirebaseRemoteConfig.MaxContinueAmount.Value(), 1) << "a new marker wipes them";
    EXPECT_TRUE(remote->FirebaseRemoteConfig.IsAdsEnabled.Value());
    EXPECT_EQ(kv()->GetInt("TotalGameWins"), 9) << "only remote keys are wiped";
    remote->FirebaseRemoteConfig.MaxContinueAmount.SetValue(3);

    NewRun();
    remote = &Wake("2");
    EXPECT_EQ(remote->FirebaseRemoteConfig.MaxContinueAmount.Value(), 3) << "and only once";
    EXPECT_EQ(remote->FirebaseRemoteConfig.ConfigDefaults.size(), 15u);
    EXPECT_EQ(remote->FirebaseRemoteConfig.ConfigDefaults[1].first, "MaxContinueAmount");
}

TEST_F(RemoteSettingsTest, TheUpdateIsAnnouncedExactlyOnceAfterTheTimeOut) {
    Wake();
    Listener<bool> listen(RemoteSettingsManager::OnFirebaseRemotConfigUpdated,
                          [&](bool updated) { m_Announced.push_back(updated); });
    Frames(60);
    EXPECT_TRUE(m_Announced.empty()) << "nothing before the service reports ready";
    AnalyticsManager::OnFirebaseInitializedEvent.Raise();
    Frames(174); // 2.9 s
    EXPECT_TRUE(m_Announced.empty());
    Frames(12);
    EXPECT_EQ(m_Announced, (std::vector<bool>{false}));
    AnalyticsManager::OnFirebaseInitializedEvent.Raise(); // the service reporting again changes nothing
    Frames(300);
    EXPECT_EQ(m_Announced, (std::vector<bool>{false}));
}

TEST_F(RemoteSettingsTest, OverridesInTheDataFolderApplyAsFetchedValues) {
    m_Data.Write("remote-config.json", R"({"MaxContinueAmount": 0, "IsBannerEnabled": true, "ConfigVersion": "0.3"})");
    RemoteSettingsManager& remote = Wake();
    Listener<bool> listen(RemoteSettingsManager::OnFirebaseRemotConfigUpdated,
                          [&](bool updated) { m_Announced.push_back(updated); });
    AnalyticsManager::OnFirebaseInitializedEvent.Raise();
    EXPECT_EQ(m_Announced, (std::vector<bool>{true}));
    Frames(300);
    EXPECT_EQ(m_Announced, (std::vector<bool>{true})) << "the time-out no longer announces";
    EXPECT_EQ(remote.FirebaseRemoteConfig.MaxContinueAmount.Value(), 0);
    EXPECT_TRUE(remote.FirebaseRemoteConfig.IsBannerEnabled.Value());
    EXPECT_EQ(remote.FirebaseRemoteConfig.ConfigVersion.Value(), "0.3");
}

TEST_F(RemoteSettingsTest, AMalformedOverridesFileChangesNothing) {
    for (const char* text :
         {R"({"MaxContinueAmount": 0, "IsBannerEnabled": "yes"})", R"({"MaxContinueAmount": 0, "NoSuchKey": 1})",
          R"({"MaxContinueAmount": 0)", "[0]", R"({"MaxContinueAmount": 1.5})"}) {
        m_Data.Write("remote-config.json", text);
        NewScene();
        RemoteSettingsManager& remote = Wake();
        m_Announced.clear();
        Listener<bool> listen(RemoteSettingsManager::OnFirebaseRemotConfigUpdated,
                              [&](bool updated) { m_Announced.push_back(updated); });
        const int warnings = engine::Log::WarningCount();
        AnalyticsManager::OnFirebaseInitializedEvent.Raise();
        EXPECT_EQ(engine::Log::WarningCount(), warnings + 1) << text;
        EXPECT_EQ(remote.FirebaseRemoteConfig.MaxContinueAmount.Value(), 1) << text;
        EXPECT_FALSE(remote.FirebaseRemoteConfig.IsBannerEnabled.Value()) << text;
        Frames(190);
        EXPECT_EQ(m_Announced, (std::vector<bool>{false})) << text;
    }
}

TEST_F(RemoteSettingsTest, ABoolStoredAsTwoReadsFalse) {
    RemoteSettingsManager& remote = Wake();
    ProgressStore::Get().SetInt("IsRateUsEnabled", 2);
    EXPECT_FALSE(remote.FirebaseRemoteConfig.IsRateUsEnabled.Value());
    ProgressStore::Get().DeleteKey("IsRateUsEnabled");
    EXPECT_TRUE(remote.FirebaseRemoteConfig.IsRateUsEnabled.Value());
}
