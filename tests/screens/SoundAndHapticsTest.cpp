// The sound manager's sources follow the stored mute settings from wake on; effects play only at a positive volume
// scale; stingers dip the music; the arena's sounds are placed around the camera, its moving sounds follow their
// speed, and many at once stay under the voice limit (heard through recordings of the mix); the haptic manager plays
// nothing unless the registry and the player's vibration setting allow it.
#include "UiTestSupport.h"
#include "config/GameConfig.h"
#include "core/CombatEvents.h"
#include "engine/platform/Audio.h"
#include "engine/platform/AudioClip.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Mixer.h"
#include "engine/platform/Synth.h"
#include "engine/render/Camera.h"
#include "feedback/CombatSounds.h"
#include "feedback/HapticManager.h"
#include "feedback/SoundManager.h"
#include "feedback/SoundPlacement.h"
#include "game/GameManagerBase.h"
#include "game/Managers.h"
#include "storage/StorageManager.h"
#include <cmath>
#include <utility>
#include <vector>

using namespace engine;

namespace {

class SoundTest : public gametest::GameTest {
protected:
    /// A sound manager with the sources named, bound and awake.
    SoundManager* MakeSound(std::initializer_list<const char*> i_Sources) {
        // Created inactive so that the manager does not wake before its sources exist. The names
        // must be those of its fields, and a name left out leaves that field empty, which the UI
        // source test below uses.
        GameObject* go = Scene().CreateInactiveGameObject("Sound");
        auto* sound = go->AddComponent<SoundManager>();
        for (const char* name : i_Sources)
            Scene().CreateGameObject(name, go->GetTransform())->AddComponent<AudioSource>();
        SetRefsContext context("test");
        // The sources have to be bound before SetActive wakes the manager, because waking applies
        // the stored mute and volume settings to them.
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

    // The music was stored as muted, so the toggle turns it on. The checks below look at both the
    // sources and the storage, since a change has to reach the two together.
    sound->ToggleMusicMute();
    sound->SetSFXMute(true);
    EXPECT_FALSE(sound->MusicSource->Mute());
    EXPECT_TRUE(sound->SFXUIAudioSource->Mute());
    EXPECT_TRUE(sound->SFXGameAudioSource->Mute());
    EXPECT_FALSE(StorageManager::Instance()->IsMusicMuted());
    EXPECT_TRUE(StorageManager::Instance()->IsSFXMuted());

    NewRun();
    // The manager is built again because the earlier pointer belongs to the run that has ended.
    // The new one can know the settings from the storage alone.
    sound = MakeSound({"MusicSource", "SFXGameAudioSource", "SFXUIAudioSource"});
    EXPECT_FALSE(sound->MusicSource->Mute()) << "the settings outlive the run";
    EXPECT_TRUE(sound->SFXGameAudioSource->Mute());
}

TEST_F(SoundTest, EffectsMuteFollowsOnlyWhileAUISourceExists) {
    SoundManager* sound = MakeSound({"SFXGameAudioSource"});
    sound->SetSFXMute(true);
    EXPECT_TRUE(sound->IsSFXMuted()) << "the setting is stored";
    EXPECT_FALSE(sound->SFXGameAudioSource->Mute()) << "but the game source follows the UI source's presence";
    // Assigning the field does not update anything by itself. The next call applies the mute that
    // was already stored, and with a UI source present it now reaches the game source as well.
    sound->SFXUIAudioSource = Scene().CreateGameObject("UI")->AddComponent<AudioSource>();
    sound->UpdateAudioSourcesMuteState();
    EXPECT_TRUE(sound->SFXGameAudioSource->Mute());
}

TEST_F(SoundTest, EffectsPlayOnlyAtAPositiveVolumeScale) {
    SoundManager* sound = MakeSound({"MusicSource", "SFXGameAudioSource", "SFXUIAudioSource"});
    const auto hit = SynthClips::Get(eSynthClip::Hit);
    // Both zero and a negative scale are refused before the source starts, so these calls leave it
    // idle for the positive case that follows.
    for (float scale : {0.0f, -1.0f}) {
        sound->PlaySFX(hit, scale);
        EXPECT_FALSE(sound->SFXGameAudioSource->IsPlaying()) << scale;
    }
    sound->PlaySFX(hit, 0.5f);
    EXPECT_TRUE(sound->SFXGameAudioSource->IsPlaying());
    // PlaySFX goes through the game source, so the UI source stays idle.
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

    // Built by hand instead of with MakeSound because each source needs its level of 0.8 before
    // the manager wakes and takes it as the base for scaling.
    GameObject* go = Scene().CreateInactiveGameObject("Sound");
    auto* sound = go->AddComponent<SoundManager>();
    const char* names[] = {"MusicSource", "SFXGameAudioSource", "SFXLoopAudioSource", "SFXUIAudioSource"};
    for (const char* name : names)
        Scene().CreateGameObject(name, go->GetTransform())->AddComponent<AudioSource>()->SetVolume(0.8f);
    SetRefsContext context("test");
    sound->SetRefs(context);
    go->SetActive(true);
    // 0.8 * 0.7 = 0.56: the source's own level times the default music volume, applied at wake.
    EXPECT_FLOAT_EQ(sound->MusicSource->Volume(), 0.8f * 0.7f);
    sound->SetMusicVolume(0.5f);
    sound->SetSFXVolume(0.25f);
    sound->SetMasterVolume(0.6f);
    // 0.8 * 0.5 = 0.4 for the music, and below 0.8 * 0.25 = 0.2 for each effects source. The
    // master volume of 0.6 is not part of these products, as it goes to the mix as a whole.
    EXPECT_FLOAT_EQ(sound->MusicSource->Volume(), 0.4f);
    for (AudioSource* s :
         {sound->SFXGameAudioSource.Get(), sound->SFXLoopAudioSource.Get(), sound->SFXUIAudioSource.Get()})
        EXPECT_FLOAT_EQ(s->Volume(), 0.2f);
    EXPECT_FLOAT_EQ(Audio::Current().MasterVolume(), 0.6f);
    // Scaling the current 0.4 by 1 would leave it at 0.4. The expected 0.8 shows that the original
    // level is kept and used each time.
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
    // Connects the saw hit events to the sound manager, so it has to come before the first
    // trigger.
    CombatSounds::Listen();
    AudioSource* loop = sound->SFXLoopAudioSource.Get();
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) { // two seconds of cutting, longer than the clip
        // The first argument alternates, so hits of both kinds have to feed the same loop.
        SawHitEvent::Trigger(i % 2 == 0, engine::Vector3::Zero());
        Scene().Step(dt);
        ASSERT_TRUE(loop->IsPlaying()) << "frame " << i;
    }
    // The music was not started in this test, so the single voice is the grinding loop.
    EXPECT_EQ(Scene().Module<Audio>().GetMixer().PlayingCount(), 1) << "one loop, not a voice per contact";
    // Six frames are 0.1 s without contact, and the loop must still run. Six more make 0.2 s, by
    // which time it must have stopped, so the hold time has to lie between the two.
    for (int i = 0; i < 6; ++i) Scene().Step(dt);
    EXPECT_TRUE(loop->IsPlaying()) << "a short gap between contacts keeps it going";
    for (int i = 0; i < 6; ++i) Scene().Step(dt);
    EXPECT_FALSE(loop->IsPlaying()) << "stopped once contact ended";
    EXPECT_FALSE(sound->IsGrinding());

    sound->SetSFXMute(true);
    // Contact starts the loop again, so that the level's end below has something to stop. It must
    // stop at once, as no frame is stepped before the check.
    SawHitEvent::Trigger(false, engine::Vector3::Zero());
    Scene().Step(dt);
    EXPECT_TRUE(loop->Mute()) << "the loop is an effect";
    GameManagerBase::OnLevelCompleted.Raise();
    EXPECT_FALSE(loop->IsPlaying()) << "a level's end stops it";
}

TEST_F(SoundTest, AStingerDipsTheMusicWhileItPlaysAndCoinsPaidChimeOnce) {
    SoundManager* sound = MakeSound({"MusicSource", "SFXGameAudioSource", "SFXUIAudioSource"});
    sound->WinSFX = SynthClips::Get(eSynthClip::Win);
    sound->CoinSFX = SynthClips::Get(eSynthClip::Coin);
    Mixer& mixer = Scene().Module<Audio>().GetMixer();
    // Taken after waking, so it already includes the stored music volume. The dip is measured
    // against this value.
    const float full = sound->MusicSource->Volume();
    const MusicDuckParameters& duck = GameConfig::Instance()->Sound.MusicDuck;
    GameManagerBase::OnLevelCompleted.Raise();
    EXPECT_TRUE(sound->SFXGameAudioSource->IsPlaying());
    // The music itself is not playing, so the one voice is the stinger. The dip still shows,
    // because it is applied to the music source's volume.
    EXPECT_EQ(mixer.PlayingCount(), 1);
    const float dt = 1.0f / 60.0f;
    // Runs one frame longer than the attack, so that rounding in the summed time cannot leave the
    // dip unfinished.
    for (float t = 0.0f; t < duck.Attack + dt; t += dt) Scene().Step(dt);
    EXPECT_NEAR(sound->MusicSource->Volume(), full * duck.Level, 1e-4f) << "dipped once the attack is over";
    const float stinger = sound->WinSFX->Length();
    // Counts on from the time already stepped and stops 0.05 s before the clip ends, while the dip
    // must still be held.
    for (float t = duck.Attack + dt; t < stinger - 0.05f; t += dt) Scene().Step(dt);
    EXPECT_NEAR(sound->MusicSource->Volume(), full * duck.Level, 1e-4f) << "held while the stinger plays";
    // The extra 0.2 s covers the last 0.05 s of the stinger and leaves some room after the
    // release.
    for (float t = 0.0f; t < duck.Release + 0.2f; t += dt) Scene().Step(dt);
    EXPECT_FLOAT_EQ(sound->MusicSource->Volume(), full) << "back once it is over";
    GameManagerBase::OnLevelFailed.Raise();
    EXPECT_EQ(sound->MusicDuck(), 1.0f) << "no lose clip set: nothing plays and nothing dips";

    // The baseline keeps voices from the earlier steps out of the count. A payment of 20 adds one
    // voice, not one per coin, and a payment of 0 adds none.
    const int before = mixer.PlayingCount();
    CoinsEarnedEvent::Trigger(20, engine::Vector3::Zero());
    CoinsEarnedEvent::Trigger(0, engine::Vector3::Zero());
    EXPECT_EQ(mixer.PlayingCount(), before + 1) << "one chime for a payment, none for nothing";
}

namespace {

/// A recorded stretch of the scene's mix, as a WAV file read back.
struct Take {
    // Null when the recording could not be read back. Both measurements dereference it, so the
    // tests assert it before using a take.
    std::shared_ptr<AudioClip> Wav;
    /// Root mean square of one channel (0 left, 1 right) over seconds [from, to).
    double Rms(int i_Channel, double i_From, double i_To) const {
        // The samples are interleaved stereo at 48000 frames per second, so frame f has its left
        // sample at 2 * f and its right one at 2 * f + 1.
        const auto& s = Wav->Samples();
        double sum = 0.0;
        int64_t n = 0;
        // Seconds become frames here: 0.0 to 0.5 covers frames 0 to 23999. The second condition
        // cuts off a window that runs past the end of the recording.
        for (auto f = int64_t(i_From * 48000); f < int64_t(i_To * 48000) && 2 * f + 1 < int64_t(s.size()); ++f, ++n)
            sum += double(s[size_t(2 * f + i_Channel)]) * s[size_t(2 * f + i_Channel)];
        // A window without frames gives 0 instead of a division by zero.
        return n ? std::sqrt(sum / double(n)) : 0.0;
    }
    /// The left channel's fundamental over [from, to) in Hz, from its autocorrelation: the shortest lag (16 to
    /// 1600 frames) whose correlation comes near the best one.
    double Pitch(double i_From, double i_To) const {
        const auto& s = Wav->Samples();
        const auto first = int64_t(i_From * 48000), last = std::min(int64_t(i_To * 48000), int64_t(s.size() / 2));
        std::vector<double> r(1601, 0.0);
        double best = 0.0;
        // At 48000 frames per second, lags of 16 to 1600 frames stand for pitches from 3000 Hz
        // down to 30 Hz. Sounds outside that range cannot be measured.
        for (int lag = 16; lag <= 1600; ++lag) {
            double sum = 0.0;
            for (int64_t f = first; f + lag < last; ++f) sum += double(s[size_t(2 * f)]) * s[size_t(2 * (f + lag))];
            r[size_t(lag)] = sum;
            best = std::max(best, sum);
        }
        // A wave that repeats every 100 frames also matches itself at 200 and 300. Taking the
        // first peak within 85% of the best gives 480 Hz and not 240. The loop leaves out both end
        // lags because it compares each with its neighbours.
        for (int lag = 17; lag < 1600; ++lag)
            if (r[size_t(lag)] >= 0.85 * best && r[size_t(lag)] >= r[size_t(lag - 1)] &&
                r[size_t(lag)] >= r[size_t(lag + 1)])
                return 48000.0 / lag;
        return 0.0;
    }
};

} // namespace

// Adds to the sound tests what placing needs: a world source, a main camera, and recordings that
// show what is heard on each side.
class PlacedSoundTest : public SoundTest {
protected:
    /// The sound manager with every source, its world clips set, and a main camera at the origin looking along +Z.
    SoundManager* MakeWorld() {
        SoundManager* sound = MakeSound(
            {"MusicSource", "SFXGameAudioSource", "SFXLoopAudioSource", "SFXWorldAudioSource", "SFXUIAudioSource"});
        sound->EngineSFX = SynthClips::Get(eSynthClip::Engine);
        sound->WhistleSFX = SynthClips::Get(eSynthClip::Whistle);
        sound->RollSFX = SynthClips::Get(eSynthClip::Roll);
        sound->CoinTickSFX = SynthClips::Get(eSynthClip::CoinTick);
        GameObject* eye = Scene().CreateGameObject("Main Camera");
        // The tag marks this as the main camera. It is created after the manager has woken, so
        // placing a sound has to find the camera later than that. Its transform is left alone,
        // which keeps it at the origin.
        eye->SetTag("MainCamera");
        m_Camera = eye->AddComponent<Camera>();
        return sound;
    }
    /// Records `i_Frames` frames of 1/60 s, calling `i_Each(frame)` before each.
    template <class F> Take Record(int i_Frames, F&& i_Each) {
        // Every take uses the same file name, so each recording is loaded into its clip before the
        // next one can replace it.
        const std::string path = (m_Data.Path() / "take.wav").string();
        Audio& audio = Scene().Module<Audio>();
        // EXPECT is used because ASSERT cannot return from a function that gives back a value. The
        // caller asserts the loaded clip instead.
        EXPECT_TRUE(audio.StartRecording(path));
        for (int i = 0; i < i_Frames; ++i) {
            // Called before the step, so that what it plays or reports belongs to the frame being
            // mixed.
            i_Each(i);
            Scene().Step(1.0f / 60.0f);
        }
        EXPECT_TRUE(audio.StopRecording());
        return Take{AudioClip::LoadWav(path)};
    }
    Camera* m_Camera = nullptr;
};

// Seen from a camera at the origin looking along +Z: a point's pan follows it across the view and past its edges,
// and its level falls with its distance past the full-level distance, down to the floor.
TEST_F(PlacedSoundTest, ASoundIsPlacedByWhereItStandsInTheCamerasView) {
    MakeWorld();
    const SoundListenerParameters& listener = GameConfig::Instance()->Sound.Listener;
    struct Case {
        Vector3 point;
        float panFrom, panTo, gainFrom, gainTo;
    };
    // Three times the full-level distance. The gain there is expected between 0.3 and 0.4, which
    // fits a level that falls as full distance over distance, or 1/3.
    const float far = listener.FullLevelDistance * 3.0f, w = listener.PanWidth;
    // Points 10 m ahead at a place across the view (0 its left edge, 1 its right), whatever the screen's shape.
    auto across = [this](float i_X) { return m_Camera->ViewportToWorldPoint({i_X, 0.5f, 10.0f}); };
    // Inside the view the pan is (2 * x - 1) * PanWidth: x = 0.25 gives minus half the width and x
    // = 0 the whole of it. Far outside, at x = -2, it is held at -1. A point behind the camera
    // gets the full width on its side, and a very distant one the lowest level.
    for (auto c :
         {Case{across(0.5f), -0.01f, 0.01f, 1, 1}, Case{across(0.25f), -0.5f * w - 0.01f, -0.5f * w + 0.01f, 1, 1},
          Case{across(0.75f), 0.5f * w - 0.01f, 0.5f * w + 0.01f, 1, 1},
          Case{across(0.0f), -w - 0.01f, -w + 0.01f, 0.0f, 1.0f}, Case{across(-2.0f), -1, -1, 0.0f, 1.0f},
          Case{{-5, 0, -5}, -w, -w, 1, 1}, Case{{0, 0, far}, -0.01f, 0.01f, 0.3f, 0.4f},
          Case{{0, 0, 1e6f}, -0.01f, 0.01f, listener.MinLevel, listener.MinLevel}}) {
        const SoundPlace place = PlaceSound(m_Camera, c.point, listener);
        EXPECT_GE(place.Pan, c.panFrom) << c.point.x << "," << c.point.z;
        EXPECT_LE(place.Pan, c.panTo) << c.point.x << "," << c.point.z;
        EXPECT_GE(place.Gain, c.gainFrom - 1e-4f) << c.point.x << "," << c.point.z;
        EXPECT_LE(place.Gain, c.gainTo + 1e-4f) << c.point.x << "," << c.point.z;
    }
    // The point lies far to the left, yet the pan stays 0 and the gain 1, since there is no view
    // to place it in.
    const SoundPlace none = PlaceSound(nullptr, {-40, 0, 10}, listener);
    EXPECT_EQ(none.Pan, 0.0f) << "without a camera, centred";
    EXPECT_EQ(none.Gain, 1.0f);
}

TEST_F(PlacedSoundTest, ASoundLeftOfTheCameraIsHeardOnTheLeftAndTheSawWhereItBites) {
    SoundManager* sound = MakeWorld();
    for (float side : {-1.0f, 1.0f}) {
        // A hundred frames are about 1.7 s. The explosion has to end within them, or the first
        // side's sound would run into the second side's take.
        const Take take = Record(100, [&](int i_Frame) { // longer than the clip
            if (i_Frame == 0) sound->PlaySFXAt(SynthClips::Get(eSynthClip::Explosion), 1.0f, {side * 30.0f, 0, 10});
        });
        ASSERT_TRUE(take.Wav);
        const double left = take.Rms(0, 0.0, 0.5), right = take.Rms(1, 0.0, 0.5);
        // Loudness is checked first, because the ratio below would mean little between two nearly
        // silent channels.
        EXPECT_GT(side < 0 ? left : right, 0.05) << "heard, side " << side;
        EXPECT_GT(side < 0 ? left : right, 4.0 * (side < 0 ? right : left)) << "on its own side, side " << side;
    }

    // The saw's grinding follows its bite, heard from the nearest of the frame's bites.
    sound->SawGrindSFX = SynthClips::Get(eSynthClip::SawGrind);
    // Both bites come in every frame. The right one is about 31.6 away (30 and 10) and the left
    // one 50 (30 and 40), so the grinding has to be heard from the right.
    const Take grind = Record(60, [&](int) {
        SawHitEvent::Trigger(false, {30, 0, 10});
        SawHitEvent::Trigger(true, {-30, 0, 40});
    });
    ASSERT_TRUE(grind.Wav);
    EXPECT_GT(grind.Rms(1, 0.2, 1.0), 4.0 * grind.Rms(0, 0.2, 1.0)) << "on the right, where the nearer bite is";
}

// Each mover's loop follows what it reports: an engine and a roller ball louder and an engine higher as they speed
// up, a shell's whistle lower as its fall speeds up; a shell still rising and a ball at rest are silent; a mover no
// longer reported falls silent.
TEST_F(PlacedSoundTest, MovingSoundsFollowTheirSpeed) {
    SoundManager* sound = MakeWorld();
    const RollSoundParameters& roll = GameConfig::Instance()->Sound.Roll;
    struct Case {
        eWorldLoop kind;
        float slow, fast;
        bool louder, higher, lower;
    };
    // Its address identifies the mover from frame to frame. The content is not used.
    static const char mover = 0;
    for (auto c : {Case{eWorldLoop::Engine, 0.0f, 7.0f, true, true, false},
                   Case{eWorldLoop::Whistle, 1.0f, 14.0f, false, false, true},
                   Case{eWorldLoop::Roll, 1.5f, 6.0f, true, false, false}}) {
        const Take take = Record(150, [&](int i_Frame) {
            // The take lasts 2.5 s: slow for the first second, fast for the next, and not reported
            // for the last half.
            if (i_Frame < 120) sound->ReportMover(&mover, c.kind, true, {0, 0, 8}, i_Frame < 60 ? c.slow : c.fast);
        });
        ASSERT_TRUE(take.Wav);
        const int kind = int(c.kind);
        // Each window starts 0.3 s after the speed was set, which leaves the loop time to settle
        // at its new level.
        const double slow = take.Rms(0, 0.3, 1.0), fast = take.Rms(0, 1.3, 2.0);
        EXPECT_GT(slow, 0.005) << "heard, kind " << kind;
        if (c.louder) {
            EXPECT_GT(fast, 1.5 * slow) << "louder, kind " << kind;
        }
        // Shorter windows than for the loudness, near the end of each stretch, keep the change of
        // speed out of the pitch.
        const double slowPitch = take.Pitch(0.6, 0.9), fastPitch = take.Pitch(1.6, 1.9);
        if (c.higher) {
            EXPECT_GT(fastPitch, 1.8 * slowPitch) << "higher, kind " << kind;
        }
        if (c.lower) {
            EXPECT_LT(fastPitch, 0.7 * slowPitch) << "lower, kind " << kind;
        }
        // The window starts 0.15 s after the last report, so the loop may fade out but not linger.
        EXPECT_LT(take.Rms(0, 2.15, 2.5), 1e-4) << "silent once no longer reported, kind " << kind;
    }

    for (auto [kind, speed] :
         {std::pair{eWorldLoop::Whistle, -3.0f}, std::pair{eWorldLoop::Roll, roll.MinSpeed * 0.5f}}) {
        sound->ReportMover(&mover, kind, false, {0, 0, 8}, speed);
        Scene().Step(1.0f / 60.0f);
        EXPECT_FALSE(sound->Movers().IsHeard(&mover, kind)) << int(kind);
    }
}

TEST_F(PlacedSoundTest, OnlyTheNearestBotsEnginesAreHeardUnderTheirCap) {
    SoundManager* sound = MakeWorld();
    const EngineSoundParameters& engines = GameConfig::Instance()->Sound.Engines;
    // The elements' addresses serve as six separate identities, so each bot must use its own.
    static const char player = 0, bots[6] = {};
    for (int frame = 0; frame < 3; ++frame) {
        sound->ReportMover(&player, eWorldLoop::Engine, true, {0, 0, 60}, 7.0f);
        for (int i = 0; i < 6; ++i)
            sound->ReportMover(&bots[i], eWorldLoop::Engine, false, {0, 0, 30.0f - 4.0f * float(i)}, 7.0f);
        Scene().Step(1.0f / 60.0f);
    }
    EXPECT_TRUE(sound->Movers().IsHeard(&player, eWorldLoop::Engine)) << "the player's, however far";
    // The player's engine does not use up one of the bots' places, hence the one added to the cap.
    EXPECT_EQ(sound->Movers().Heard(eWorldLoop::Engine), 1 + engines.MaxBotEngines);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(sound->Movers().IsHeard(&bots[i], eWorldLoop::Engine), i >= 6 - engines.MaxBotEngines) << "bot " << i;

    // A bot right at the camera at full speed is still capped, below the player's engine at the same spot.
    const Take take = Record(40, [&](int i_Frame) {
        // Bot 0 reports during the first 20 frames and the player during the next 20, at the same
        // spot and speed. The difference in level then comes from who is driving.
        sound->ReportMover(i_Frame < 20 ? &bots[0] : &player, eWorldLoop::Engine, i_Frame >= 20, {0, 0, 1}, 7.0f);
    });
    ASSERT_TRUE(take.Wav);
    // The change happens at 20 / 60 = 0.33 s. Both windows keep at least 0.1 s after their engine
    // starts, so the switch is not measured.
    EXPECT_LT(take.Rms(0, 0.1, 0.3), 0.7 * take.Rms(0, 0.45, 0.65)) << "the bot quieter than the player";

    GameManagerBase::OnGamePause.Raise();
    // The player's engine is reported even while paused, to show that the pause silences it and
    // not a missing report.
    sound->ReportMover(&player, eWorldLoop::Engine, true, {0, 0, 1}, 7.0f);
    Scene().Step(1.0f / 60.0f);
    EXPECT_EQ(sound->Movers().Heard(eWorldLoop::Engine), 0) << "paused, the arena is silent";
    // Ends the pause, so that the test does not leave it switched on.
    GameManagerBase::OnGameUnPause.Raise();
}

TEST_F(PlacedSoundTest, TheVoiceCapHoldsWithManyEventsAtOnce) {
    SoundManager* sound = MakeWorld();
    sound->MusicSource->SetLoop(true); // as the scene has it
    // Started before the flood, so the music is the oldest voice when the limit is reached. It has
    // to keep its voice even then.
    sound->PlayMusic(SynthClips::Get(eSynthClip::Music));
    sound->ExplosionSFX = SynthClips::Get(eSynthClip::Explosion);
    Mixer& mixer = Scene().Module<Audio>().GetMixer();
    const int cap = GameConfig::Instance()->Sound.MaxVoices;
    EXPECT_EQ(mixer.VoiceLimit(), cap);
    static const char movers[40] = {};
    for (int frame = 0; frame < 10; ++frame) {
        for (int i = 0; i < 40; ++i)
            sound->ReportMover(&movers[i], i % 2 ? eWorldLoop::Whistle : eWorldLoop::Engine, false, {0, 0, 5}, 5.0f);
        // With the movers this makes 240 requests in each frame, far more than in play. The count
        // is checked after every frame, so a brief overshoot would fail as well.
        for (int i = 0; i < 100; ++i) {
            sound->PlayCoinTick(i);
            sound->PlaySFXAt(sound->ExplosionSFX, 1.0f, {float(i) - 50.0f, 0, 10});
        }
        Scene().Step(1.0f / 60.0f);
        EXPECT_LE(mixer.PlayingCount(), cap) << "frame " << frame;
    }
    EXPECT_TRUE(sound->MusicSource->IsPlaying()) << "the music keeps its voice";
}

TEST_F(SoundTest, HapticsPlayOnlyWithTheRegistrySwitchAndVibrationOn) {
    struct Case {
        bool registry, vibration, plays;
    };
    for (auto c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        // A fresh scene for each case, so that the registry, the manager and the device's play
        // count do not carry over from the one before.
        NewScene();
        GameObject* managers = Scene().CreateGameObject("Managers");
        managers->AddComponent<Managers>()->IsHapticEnabled = c.registry;
        auto* haptics = Scene().CreateGameObject("Haptics")->AddComponent<HapticManager>();
        Haptics& device = Scene().Module<Haptics>();
        // Works without a real device. The play count still goes up for each effect that is let
        // through.
        device.SetDevice(nullptr);
        // Set in every case, because the stored setting would otherwise come from the case before.
        StorageManager::Instance()->SetIsVibrationOn(c.vibration);
        for (int kind = 0; kind <= int(eHapticType::SoftImpact); ++kind)
            haptics->Haptic(eHapticType(kind), false, true);
        // The loop plays each kind once, from 0 to SoftImpact, which makes nine. If either switch
        // is off, none may get through.
        EXPECT_EQ(device.PlayCount(), c.plays ? 9 : 0) << c.registry << c.vibration;
    }

    // The short form plays the reduced kinds as they are and anything beyond them as Success.
    StorageManager::Instance()->SetIsVibrationOn(true);
    // The scene of the last case is still in use, and that case ended with vibration off. Both
    // switches are turned on before the short form is tried.
    Managers::Instance()->IsHapticEnabled = true;
    Haptics& device = Scene().Module<Haptics>();
    HapticManager::Instance()->Haptic(eSimpleHapticType::Warning);
    EXPECT_EQ(device.LastPlayed(), int(eHapticType::Warning));
    // 8 lies beyond the simple kinds but is the number of SoftImpact in the full list. Success as
    // the result shows that the value is not simply passed on.
    HapticManager::Instance()->Haptic(static_cast<eSimpleHapticType>(8));
    EXPECT_EQ(device.LastPlayed(), int(eHapticType::Success));
}

TEST_F(SoundTest, NoHapticWithoutARegistry) {
    // No Managers object is added, so there is no switch to ask. The call has to cope with that
    // and play nothing.
    auto* haptics = Scene().CreateGameObject("Haptics")->AddComponent<HapticManager>();
    Haptics& device = Scene().Module<Haptics>();
    device.SetDevice(nullptr);
    haptics->Haptic(eHapticType::Success, false, true);
    EXPECT_EQ(device.PlayCount(), 0);
}
