// The sound manager's sources follow the stored mute settings from wake on; effects play only at a positive volume
// scale; the haptic manager plays nothing unless the registry and the player's vibration setting allow it.
#include "UiTestSupport.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Synth.h"
#include "feedback/HapticManager.h"
#include "feedback/SoundManager.h"
#include "game/Managers.h"
#include "storage/StorageManager.h"

using namespace engine;

namespace {

class SoundTest : public gametest::GameTest {
protected:
    /// A sound manager with the sources named, bound and awake.
    SoundManager* MakeSound(std::initializer_list<const char*> i_Sources) {
        GameObject* go = Scene().CreateInactiveGameObject("Sound");
        auto* sound = go->AddComponent<SoundManager>();
        for (const char* name : i_Sources)
            Scene().CreateGameObject(name, go->GetTransform())->AddComponent<AudioSource>();
        SetRefsContext context("test");
        sound->SetRefs(context);
        go->SetActive(true);
        return sound;
    }
};

} // namespace

TEST_F(SoundTest, TheStoredMuteSettingsApplyAtWakeAndOnEveryChange) {
    StorageManager::Instance()->SetIsMusicMuted(true);
    SoundManager* sound = MakeSound({"MusicSource", "SFXGameAudioSource", "SFXUIAudioSource"});
    EXPECT_TRUE(sound->MusicSource->Mute());
    EXPECT_FALSE(sound->SFXUIAudioSource->Mute());

    sound->ToggleMusicMute();
    sound->SetSFXMute(true);
    EXPECT_FALSE(sound->MusicSource->Mute());
    EXPECT_TRUE(sound->SFXUIAudioSource->Mute());
    EXPECT_TRUE(sound->SFXGameAudioSource->Mute());
    EXPECT_FALSE(StorageManager::Instance()->IsMusicMuted());
    EXPECT_TRUE(StorageManager::Instance()->IsSFXMuted());

    NewRun();
    sound = MakeSound({"MusicSource", "SFXGameAudioSource", "SFXUIAudioSource"});
    EXPECT_FALSE(sound->MusicSource->Mute()) << "the settings outlive the run";
    EXPECT_TRUE(sound->SFXGameAudioSource->Mute());
}

TEST_F(SoundTest, EffectsMuteFollowsOnlyWhileAUISourceExists) {
    SoundManager* sound = MakeSound({"SFXGameAudioSource"});
    sound->SetSFXMute(true);
    EXPECT_TRUE(sound->IsSFXMuted()) << "the setting is stored";
    EXPECT_FALSE(sound->SFXGameAudioSource->Mute()) << "but the game source follows the UI source's presence";
    sound->SFXUIAudioSource = Scene().CreateGameObject("UI")->AddComponent<AudioSource>();
    sound->UpdateAudioSourcesMuteState();
    EXPECT_TRUE(sound->SFXGameAudioSource->Mute());
}

TEST_F(SoundTest, EffectsPlayOnlyAtAPositiveVolumeScale) {
    SoundManager* sound = MakeSound({"MusicSource", "SFXGameAudioSource", "SFXUIAudioSource"});
    const auto hit = SynthClips::Get(eSynthClip::Hit);
    for (float scale : {0.0f, -1.0f}) {
        sound->PlaySFX(hit, scale);
        EXPECT_FALSE(sound->SFXGameAudioSource->IsPlaying()) << scale;
    }
    sound->PlaySFX(hit, 0.5f);
    EXPECT_TRUE(sound->SFXGameAudioSource->IsPlaying());
    EXPECT_FALSE(sound->SFXUIAudioSource->IsPlaying());

    sound->PlayMusic(SynthClips::Get(eSynthClip::Music));
    EXPECT_TRUE(sound->MusicSource->IsPlaying());
    EXPECT_EQ(sound->MusicSource->Clip(), SynthClips::Get(eSynthClip::Music));
}

TEST_F(SoundTest, HapticsPlayOnlyWithTheRegistrySwitchAndVibrationOn) {
    struct Case {
        bool registry, vibration, plays;
    };
    for (auto c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        NewScene();
        GameObject* managers = Scene().CreateGameObject("Managers");
        managers->AddComponent<Managers>()->IsHapticEnabled = c.registry;
        auto* haptics = Scene().CreateGameObject("Haptics")->AddComponent<HapticManager>();
        Haptics& device = Scene().Module<Haptics>();
        device.SetDevice(nullptr);
        StorageManager::Instance()->SetIsVibrationOn(c.vibration);
        for (int kind = 0; kind <= int(eHapticType::SoftImpact); ++kind)
            haptics->Haptic(eHapticType(kind), false, true);
        EXPECT_EQ(device.PlayCount(), c.plays ? 9 : 0) << c.registry << c.vibration;
    }

    // The short form plays the reduced kinds as they are and anything beyond them as Success.
    StorageManager::Instance()->SetIsVibrationOn(true);
    Managers::Instance()->IsHapticEnabled = true;
    Haptics& device = Scene().Module<Haptics>();
    HapticManager::Instance()->Haptic(eSimpleHapticType::Warning);
    EXPECT_EQ(device.LastPlayed(), int(eHapticType::Warning));
    HapticManager::Instance()->Haptic(static_cast<eSimpleHapticType>(8));
    EXPECT_EQ(device.LastPlayed(), int(eHapticType::Success));
}

TEST_F(SoundTest, NoHapticWithoutARegistry) {
    auto* haptics = Scene().CreateGameObject("Haptics")->AddComponent<HapticManager>();
    Haptics& device = Scene().Module<Haptics>();
    device.SetDevice(nullptr);
    haptics->Haptic(eHapticType::Success, false, true);
    EXPECT_EQ(device.PlayCount(), 0);
}
