/*
 * Plays clips on up to five audio sources and keeps their mute, volume and loops in step with the
 * stored settings and the game's events. One-shots go straight to a source, while saw contacts and
 * movers are gathered during the frame and brought up to date in LateUpdate. Update runs the two
 * real-time countdowns, the grind's hold and the music's dip. Volumes pass through ApplyVolumes,
 * which multiplies each source's remembered template level by the stored volume, so that level has
 * to be read before the first scaling.
 */
#include "feedback/SoundManagerBase.h"

#include <algorithm>

#include "config/GameConfig.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Audio.h"
#include "engine/platform/AudioClip.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/Mixer.h"
#include "engine/render/Camera.h"
#include "feedback/SoundManager.h"
#include "feedback/SoundPlacement.h"
#include "game/GameManagerBase.h"
#include "storage/StorageManager.h"

namespace {

// Leaves a reference that is already set alone and otherwise looks the source up by name under the
// root. The lookup is optional, so the reference can stay empty.
void BindSource(engine::Ref<engine::AudioSource>& io_Source, engine::SetRefsContext& i_Context,
                const engine::GameObject* i_Root, std::string_view i_Name) {
    if (!io_Source) io_Source = i_Context.Optional<engine::AudioSource>(i_Root, i_Name);
}

/// The source's template volume, taken the first time it is seen.
void TakeLevel(float& io_Level, const engine::AudioSource* i_Source) {
    // A negative level means not taken yet. Taking it again later would compound, because
    // ScaleSource writes to the same volume: 0.8 at a stored 0.5 becomes 0.4, and a second reading
    // would make that 0.2.
    if (io_Level < 0.0f && i_Source) io_Level = i_Source->Volume();
}

void ScaleSource(engine::AudioSource* i_Source, float i_Level, float i_Volume) {
    // A level that is still negative was never taken, so the source keeps the volume it has.
    if (i_Source && i_Level >= 0.0f) i_Source->SetVolume(i_Level * i_Volume);
}

} // namespace

void SoundManagerBase::SetRefs(engine::SetRefsContext& i_Context) {
    BindSource(MusicSource, i_Context, GetGameObject(), "MusicSource");
    BindSource(SFXGameAudioSource, i_Context, GetGameObject(), "SFXGameAudioSource");
    BindSource(SFXUIAudioSource, i_Context, GetGameObject(), "SFXUIAudioSource");
    BindSource(SFXLoopAudioSource, i_Context, GetGameObject(), "SFXLoopAudioSource");
    BindSource(SFXWorldAudioSource, i_Context, GetGameObject(), "SFXWorldAudioSource");
}

void SoundManagerBase::OnAwakeEvent() {
    UpdateAudioSourcesMuteState();
    ApplyVolumes();
    if (engine::Scene::Current())
        engine::Audio::Current().GetMixer().SetVoiceLimit(GameConfig::Instance()->Sound.MaxVoices);
}

// OnDisable undoes each of these with the same object and method, so an event added here has to be
// added there too.
void SoundManagerBase::OnEnable() {
    GameManagerBase::OnGameReset.Subscribe(this, &SoundManagerBase::OnGameReset);
    GameManagerBase::OnLevelCompleted.Subscribe(this, &SoundManagerBase::OnLevelCompleted);
    GameManagerBase::OnLevelFailed.Subscribe(this, &SoundManagerBase::OnLevelFailed);
    GameManagerBase::OnGamePause.Subscribe(this, &SoundManagerBase::OnGamePause);
    GameManagerBase::OnGameUnPause.Subscribe(this, &SoundManagerBase::OnGameUnPause);
}

void SoundManagerBase::OnDisable() {
    GameManagerBase::OnGameReset.Unsubscribe(this, &SoundManagerBase::OnGameReset);
    GameManagerBase::OnLevelCompleted.Unsubscribe(this, &SoundManagerBase::OnLevelCompleted);
    GameManagerBase::OnLevelFailed.Unsubscribe(this, &SoundManagerBase::OnLevelFailed);
    GameManagerBase::OnGamePause.Unsubscribe(this, &SoundManagerBase::OnGamePause);
    GameManagerBase::OnGameUnPause.Unsubscribe(this, &SoundManagerBase::OnGameUnPause);
    // Looping voices do not run out by themselves, so both kinds are stopped along with the event
    // handlers.
    StopGrinding();
    m_Movers.StopAll(SFXWorldAudioSource.Get());
}

void SoundManagerBase::OnGameReset() {
    StopGrinding();
    m_Movers.StopAll(SFXWorldAudioSource.Get());
}

void SoundManagerBase::OnLevelCompleted() {
    // The movers are left alone here, unlike at a reset or a pause: they sound on for as long as
    // they are reported.
    StopGrinding();
    PlayStinger(WinSFX);
}

void SoundManagerBase::OnLevelFailed() {
    StopGrinding();
    PlayStinger(LoseSFX);
}

void SoundManagerBase::OnGamePause() {
    // Until OnGameUnPause clears it, ReportMover drops its reports and LateUpdate empties the
    // movers' table every frame.
    m_Paused = true;
    StopGrinding();
    m_Movers.StopAll(SFXWorldAudioSource.Get());
}

void SoundManagerBase::OnGameUnPause() { m_Paused = false; }

void SoundManagerBase::PlayStinger(const AudioClipPtr& i_Stinger) {
    const float level = GameConfig::Instance()->Sound.Effects.Stinger;
    // Checked before the hold is raised, so the music does not dip for a stinger that has no clip,
    // level or source.
    if (!i_Stinger || !(level > 0.0f) || !SFXGameAudioSource) return;
    PlaySFX(i_Stinger, level);
    // The longer time wins when stingers overlap: with 1 s left, a 3 s clip raises the hold to 3 s
    // and a 0.5 s clip leaves it at 1 s.
    m_DuckHold = std::max(m_DuckHold, i_Stinger->Length());
}

void SoundManagerBase::UpdateDuck(float i_Seconds) {
    const MusicDuckParameters& duck = GameConfig::Instance()->Sound.MusicDuck;
    const float before = m_Duck;
    if (m_DuckHold > 0.0f) {
        m_DuckHold = std::max(0.0f, m_DuckHold - i_Seconds);
        // Sized so that the way from 1 down to Level takes Attack seconds. With Level 0.4, Attack
        // 0.2 and frames of 0.05 s the step is 0.05 * 0.6 / 0.2 = 0.15, which gets there in four
        // frames. Without an attack time the step of 1 covers the whole way at once.
        const float step = duck.Attack > 0.0f ? i_Seconds * (1.0f - duck.Level) / duck.Attack : 1.0f;
        m_Duck = std::max(duck.Level, m_Duck - step);
    } else if (m_Duck < 1.0f) {
        // The same slope upwards, over Release seconds, starting the frame after the hold has run
        // out.
        const float step = duck.Release > 0.0f ? i_Seconds * (1.0f - duck.Level) / duck.Release : 1.0f;
        m_Duck = std::min(1.0f, m_Duck + step);
    }
    // A steady factor leaves the sources untouched; only a frame that moved it rescales them.
    if (m_Duck != before) ApplyVolumes();
}

void SoundManagerBase::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    if (m_GrindLeft > 0.0f) {
        m_GrindLeft -= dt;
        // Ending the hold goes through StopGrinding so that the voice and the pending contact are
        // cleared with it.
        if (m_GrindLeft <= 0.0f) StopGrinding();
    }
    UpdateDuck(dt);
}

void SoundManagerBase::LateUpdate() {
    engine::AudioSource* world = SFXWorldAudioSource.Get();
    if (m_Paused) {
        m_Movers.StopAll(world);
        return;
    }
    const engine::Camera* camera = engine::Camera::Main();
    // WorldLoops::Update picks a clip by the numeric value of eWorldLoop, so the order of this
    // list has to follow the enum.
    m_Movers.Update(world, camera, GameConfig::Instance()->Sound, {&EngineSFX, &WhistleSFX, &RollSFX});
    PlaceGrinding(camera);
}

void SoundManagerBase::PlaceGrinding(const engine::Camera* i_Camera) {
    engine::AudioSource* loop = SFXLoopAudioSource.Get();
    // Without a contact since the last placing there is nothing to move, and the loop sounds on
    // from its old place until the hold runs out.
    if (!loop || m_GrindDistance < 0.0f || m_GrindLeft <= 0.0f) return;
    const SoundPlace place = PlaceSound(i_Camera, m_GrindPoint, GameConfig::Instance()->Sound.Listener);
    // A voice that still plays is only moved, because starting it anew would jump back to the
    // start of the clip.
    if (loop->IsVoicePlaying(m_GrindVoice))
        loop->SetVoice(m_GrindVoice, place.Gain, place.Pan, 1.0f);
    else
        m_GrindVoice = loop->PlayVoice(SawGrindSFX, place.Gain, true, place.Pan);
    // Opens a new search: the next contact is taken whatever its distance.
    m_GrindDistance = -1.0f;
}

void SoundManagerBase::ReportMover(const void* i_Owner, eWorldLoop i_Kind, bool i_IsPlayer, engine::Vector3 i_Position,
                                   float i_Speed) {
    if (!m_Paused) m_Movers.Report(i_Owner, i_Kind, i_IsPlayer, i_Position, i_Speed);
}

void SoundManagerBase::PlaySFXAt(AudioClipPtr i_AudioClip, float i_VolumeScale, engine::Vector3 i_Point) {
    // Written as a negated test so that a NaN scale is turned away as well.
    if (!(i_VolumeScale > 0.0f)) return;
    engine::AudioSource* game = SFXGameAudioSource.Get();
    if (!game) return;
    // Gain and pan are worked out once, at the start; unlike a mover's loop, the voice does not
    // follow the camera afterwards.
    const SoundPlace place = PlaceSound(engine::Camera::Main(), i_Point, GameConfig::Instance()->Sound.Listener);
    game->PlayVoice(std::move(i_AudioClip), i_VolumeScale * place.Gain, false, place.Pan);
}

void SoundManagerBase::PlayCoinTick(int i_Index) {
    const SoundEffectLevels& effects = GameConfig::Instance()->Sound.Effects;
    engine::AudioSource* ui = SFXUIAudioSource.Get();
    if (!ui) return;
    // With a step of 0.05 and a cap of 1.5, coin 0 plays at 1.0, coin 4 at 1.2 and coin 10 and
    // later ones at 1.5. A negative index counts as 0.
    const float pitch =
        std::min(effects.CoinTickMaxPitch, 1.0f + float(std::max(0, i_Index)) * effects.CoinTickPitchStep);
    ui->PlayVoice(CoinTickSFX, effects.CoinTick, false, 0.0f, pitch);
}

void SoundManagerBase::PlayDialTick() {
    if (engine::AudioSource* ui = SFXUIAudioSource.Get())
        ui->PlayVoice(DialTickSFX, GameConfig::Instance()->Sound.Effects.DialTick, false);
}

void SoundManagerBase::SawContact(engine::Vector3 i_Point) {
    if (!SFXLoopAudioSource || !SawGrindSFX) return;
    const engine::Camera* camera = engine::Camera::Main();
    // Without a camera every distance is 0, so the first contact is kept and later ones do not
    // replace it.
    const float distance = camera ? (i_Point - camera->GetGameObject()->GetTransform()->Position()).Magnitude() : 0.0f;
    // While the loop already sounds, contacts at 12, 8 and 10 from the camera leave the point at
    // the one 8 away.
    if (m_GrindDistance < 0.0f || distance < m_GrindDistance) {
        m_GrindPoint = i_Point;
        m_GrindDistance = distance;
    }
    // Has to be set before PlaceGrinding is called, which returns at once while no hold is left.
    m_GrindLeft = kGrindHold;
    // Heard at once, not only from the frame's end: a contact and a level's end can fall in one frame.
    if (!SFXLoopAudioSource->IsVoicePlaying(m_GrindVoice)) PlaceGrinding(camera);
}

// Clears the hold, the pending contact and the voice together. A distance of 5 left behind would
// make the next grind ignore contacts further away than that.
void SoundManagerBase::StopGrinding() {
    m_GrindLeft = 0.0f;
    m_GrindDistance = -1.0f;
    if (engine::AudioSource* loop = SFXLoopAudioSource.Get()) loop->StopVoice(m_GrindVoice);
    m_GrindVoice = 0;
}

float SoundManagerBase::MasterVolume() const { return StorageManager::Instance()->MasterVolume(); }
float SoundManagerBase::MusicVolume() const { return StorageManager::Instance()->MusicVolume(); }
float SoundManagerBase::SFXVolume() const { return StorageManager::Instance()->SFXVolume(); }

void SoundManagerBase::SetMasterVolume(float i_Volume) {
    // Stored first, because ApplyVolumes reads the volume back from storage. The music and effects
    // setters depend on the same order.
    StorageManager::Instance()->SetMasterVolume(i_Volume);
    ApplyVolumes();
}

void SoundManagerBase::SetMusicVolume(float i_Volume) {
    StorageManager::Instance()->SetMusicVolume(i_Volume);
    ApplyVolumes();
}

void SoundManagerBase::SetSFXVolume(float i_Volume) {
    StorageManager::Instance()->SetSFXVolume(i_Volume);
    ApplyVolumes();
}

void SoundManagerBase::ApplyVolumes() {
    // All levels are taken before any source is scaled; a source bound later is picked up by the
    // next call.
    TakeLevel(m_MusicLevel, MusicSource.Get());
    TakeLevel(m_GameLevel, SFXGameAudioSource.Get());
    TakeLevel(m_LoopLevel, SFXLoopAudioSource.Get());
    TakeLevel(m_UILevel, SFXUIAudioSource.Get());
    TakeLevel(m_WorldLevel, SFXWorldAudioSource.Get());
    const float music = MusicVolume(), effects = SFXVolume();
    // The dip touches the music alone: a template level of 0.8, a stored volume of 0.5 and a dip
    // of 0.4 give 0.16.
    ScaleSource(MusicSource.Get(), m_MusicLevel, music * m_Duck);
    ScaleSource(SFXGameAudioSource.Get(), m_GameLevel, effects);
    ScaleSource(SFXLoopAudioSource.Get(), m_LoopLevel, effects);
    ScaleSource(SFXWorldAudioSource.Get(), m_WorldLevel, effects);
    ScaleSource(SFXUIAudioSource.Get(), m_UILevel, effects);
    // The master volume is applied once for the whole output and so stays out of the products
    // above.
    if (engine::Scene::Current()) engine::Audio::Current().SetMasterVolume(MasterVolume());
}

bool SoundManagerBase::IsMusicMuted() const { return StorageManager::Instance()->IsMusicMuted(); }
// Only writes the setting; SetMusicMute also brings the source in line with it.
void SoundManagerBase::SetIsMusicMuted(bool i_Value) { StorageManager::Instance()->SetIsMusicMuted(i_Value); }
bool SoundManagerBase::IsSFXMuted() const { return StorageManager::Instance()->IsSFXMuted(); }
void SoundManagerBase::SetIsSFXMuted(bool i_Value) { StorageManager::Instance()->SetIsSFXMuted(i_Value); }

void SoundManagerBase::UpdateAudioSourcesMuteState() {
    if (engine::AudioSource* music = MusicSource.Get()) music->SetMute(IsMusicMuted());
    if (engine::AudioSource* ui = SFXUIAudioSource.Get()) {
        // One stored setting covers the UI, game, loop and world sources.
        const bool muted = IsSFXMuted();
        ui->SetMute(muted);
        if (engine::AudioSource* game = SFXGameAudioSource.Get()) game->SetMute(muted);
        if (engine::AudioSource* loop = SFXLoopAudioSource.Get()) loop->SetMute(muted);
        if (engine::AudioSource* world = SFXWorldAudioSource.Get()) world->SetMute(muted);
    }
}

void SoundManagerBase::PlayUIClickSound() {
    if (engine::AudioSource* ui = SFXUIAudioSource.Get()) ui->PlayOneShot(UIClickSFX);
}

void SoundManagerBase::PlaySFX(AudioClipPtr i_AudioClip, float i_VolumeScale) {
    if (i_VolumeScale <= 0.0f) return;
    if (engine::AudioSource* game = SFXGameAudioSource.Get()) game->PlayOneShot(std::move(i_AudioClip), i_VolumeScale);
}

// Sets the clip first, then leaves the start to the other overload, which plays whatever clip the
// source holds.
void SoundManagerBase::PlayMusic(AudioClipPtr i_AudioClip) {
    if (engine::AudioSource* music = MusicSource.Get()) music->SetClip(std::move(i_AudioClip));
    PlayMusic();
}

void SoundManagerBase::PlayMusic() {
    if (engine::AudioSource* music = MusicSource.Get()) music->Play();
}

void SoundManagerBase::ToggleMusicMute() { SetMusicMute(!IsMusicMuted()); }

void SoundManagerBase::SetMusicMute(bool i_IsMute) {
    // Swapping these two calls would apply the old setting, since the update reads it back from
    // storage.
    SetIsMusicMuted(i_IsMute);
    UpdateAudioSourcesMuteState();
}

void SoundManagerBase::ToggleSFXMute() { SetSFXMute(!IsSFXMuted()); }

void SoundManagerBase::SetSFXMute(bool i_IsMute) {
    SetIsSFXMuted(i_IsMute);
    UpdateAudioSourcesMuteState();
}
