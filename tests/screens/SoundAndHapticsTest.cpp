// The sound manager's sources follow the stored mute settings from wake on; effects play only at a positive volume
// scale; the haptic manager plays nothing unless the registry and the player's vibration setting allow it.
#include "UiTestSupport.h"
#include "core/CombatEvents.h"
#include "engine/platform/Audio.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Mixer.h"
#include "engine/platform/Synth.h"
#include "feedback/CombatSounds.h"
#include "feedback/HapticManager.h"
#include "feedback/SoundManager.h"
#include "game/GameManagerBase.h"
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

TEST_F(SoundTest, VolumesScaleTheSourcesAndTheMasterGainAndPersist) {
    struct Case {
        float stored, read;
    };
    // Out-of-range and unreadable values are kept inside 0 to 1.
    for (auto c : {Case{0.3f, 0.3f}, Case{-2.0f, 0.0f}, Case{7.0f, 1.0f}}) {
        StorageManager::Instance()->SetSFXVolume(c.stored);
        EXPECT_FLOAT_EQ(StorageManager::Instance()->SFXVolume(), c.read) << c.stored;
    }
    NewRun();
    EXPECT_FLOAT_EQ(StorageManager::Instance()->MasterVolume(), 1.0f) << "defaults";
    EXPECT_FLOAT_EQ(StorageManager::Instance()->MusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(StorageManager::Instance()->SFXVolume(), 1.0f);

    GameObject* go = Scene().CreateInactiveGameObject("Sound");
    auto* sound = go->AddComponent<SoundManager>();
    const char* names[] = {"MusicSource", "SFXGameAudioSource", "SFXLoopAudioSource", "SFXUIAudioSource"};
    for (const char* name : names)
        Scene().CreateGameObject(name, go->GetTransform())->AddComponent<AudioSource>()->SetVolume(0.8f);
    SetRefsContext context("test");
    sound->SetRefs(context);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(sound->MusicSource->Volume(), 0.8f * 0.7f);
    sound->SetMusicVolume(0.5f);
    sound->SetSFXVolume(0.25f);
    sound->SetMasterVolume(0.6f);
    EXPECT_FLOAT_EQ(sound->MusicSource->Volume(), 0.4f);
    for (AudioSource* s :
         {sound->SFXGameAudioSource.Get(), sound->SFXLoopAudioSource.Get(), sound->SFXUIAudioSource.Get()})
        EXPECT_FLOAT_EQ(s->Volume(), 0.2f);
    EXPECT_FLOAT_EQ(Audio::Current().MasterVolume(), 0.6f);
    sound->SetMusicVolume(1.0f);
    EXPECT_FLOAT_EQ(sound->MusicSource->Volume(), 0.8f) << "scaled from the template's level, not the last one";

    NewRun();
    EXPECT_FLOAT_EQ(StorageManager::Instance()->MusicVolume(), 1.0f) << "the settings outlive the run";
    EXPECT_FLOAT_EQ(StorageManager::Instance()->SFXVolume(), 0.25f);
    EXPECT_FLOAT_EQ(StorageManager::Instance()->MasterVolume(), 0.6f);
}

TEST_F(SoundTest, TheSawGrindsWhileItCutsAndStopsSoonAfterContactEnds) {
    SoundManager* sound = MakeSound({"MusicSource", "SFXGameAudioSource", "SFXLoopAudioSource", "SFXUIAudioSource"});
    sound->SawGrindSFX = SynthClips::Get(eSynthClip::SawGrind);
    CombatSounds::Listen();
    AudioSource* loop = sound->SFXLoopAudioSource.Get();
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) { // two seconds of cutting, longer than the clip
        SawHitEvent::Trigger(i % 2 == 0);
        Scene().Step(dt);
        ASSERT_TRUE(loop->IsPlaying()) << "frame " << i;
    }
    EXPECT_EQ(Scene().Module<Audio>().GetMixer().PlayingCount(), 1) << "one loop, not a voice per contact";
    for (int i = 0; i < 6; ++i) Scene().Step(dt);
    EXPECT_TRUE(loop->IsPlaying()) << "a short gap between contacts keeps it going";
    for (int i = 0; i < 6; ++i) Scene().Step(dt);
    EXPECT_FALSE(loop->IsPlaying()) << "stopped once contact ended";
    EXPECT_FALSE(sound->IsGrinding());

    sound->SetSFXMute(true);
    SawHitEvent::Trigger(false);
    Scene().Step(dt);
    EXPECT_TRUE(loop->Mute()) << "the loop is an effect";
    GameManagerBase::OnLevelCompleted.Raise();
    EXPECT_FALSE(loop->IsPlaying()) << "a level's end stops it";
}

TEST_F(SoundTest, LevelEndsPlayTheirStingersAndCoinsTickAsTheyLand) {
    SoundManager* sound = MakeSound({"MusicSource", "SFXGameAudioSource", "SFXUIAudioSource"});
    sound->WinSFX = SynthClips::Get(eSynthClip::Win);
    sound->CoinSFX = SynthClips::Get(eSynthClip::Coin);
    CombatSounds::Listen();
    Mixer& mixer = Scene().Module<Audio>().GetMixer();
    GameManagerBase::OnLevelCompleted.Raise();
    EXPECT_TRUE(sound->SFXGameAudioSource->IsPlaying());
    EXPECT_EQ(mixer.PlayingCount(), 1);
    GameManagerBase::OnLevelFailed.Raise();
    EXPECT_EQ(mixer.PlayingCount(), 1) << "no lose clip set: nothing more";

    CoinsEarnedEvent::Trigger(20, engine::Vector3::Zero());
    CoinsEarnedEvent::Trigger(0, engine::Vector3::Zero());
    EXPECT_EQ(sound->PendingCoinTicks(), 6) << "a few ticks, however many coins";
    Scene().Step(0.1f);
    EXPECT_EQ(sound->PendingCoinTicks(), 6) << "still flying";
    for (int i = 0; i < 60; ++i) Scene().Step(1.0f / 60.0f);
    EXPECT_EQ(sound->PendingCoinTicks(), 0);
    EXPECT_GE(mixer.PlayingCount(), 2) << "the ticks played over the stinger";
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
