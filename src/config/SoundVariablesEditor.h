// The sound section of the game configuration: how the arena's sounds are placed around the camera, how engines,
// falling shells and rolling balls follow what they belong to, the level of every effect, the music's dip under
// a stinger and the number of voices heard at once.
#pragma once
#include "core/ReflectFwd.h"

/// Where the arena is heard from: the main camera. A sound's level falls with its distance from the camera past
/// FullLevelDistance; its pan follows where it stands across the view.
class SoundListenerParameters {
public:
    /// Metres from the camera within which a sound plays at its full level.
    float FullLevelDistance = 22.0f;
    /// How fast the level falls beyond that: level = full / (full + Rolloff × (distance − full)).
    float Rolloff = 1.0f;
    /// No sound of the arena falls below this part of its level.
    float MinLevel = 0.2f;
    /// The pan of a sound at the edge of the view (−1 to 1 across it); a sound beyond the edge pans further, up to
    /// fully to its side.
    float PanWidth = 0.8f;

    static void Reflect(engine::FieldList<SoundListenerParameters>& f);
};

/// Each car's engine: pitch and level rise from idle to their top as the car's speed rises to TopSpeed.
class EngineSoundParameters {
public:
    /// Metres per second at which pitch and level reach their top.
    float TopSpeed = 7.0f;
    /// Pitch factors of the engine clip at rest and at TopSpeed.
    float IdlePitch = 0.75f;
    float TopPitch = 1.9f;
    float PlayerIdleLevel = 0.22f;
    float PlayerTopLevel = 0.5f;
    float BotIdleLevel = 0.08f;
    float BotTopLevel = 0.22f;
    /// No bot's engine is heard louder than this, wherever it is.
    float BotMaxLevel = 0.2f;
    /// How many bots' engines are heard at once: the nearest to the camera.
    int MaxBotEngines = 3;

    static void Reflect(engine::FieldList<EngineSoundParameters>& f);
};

/// A mortar's shell whistling down: heard once it falls, its pitch sliding from HighPitch to LowPitch as its fall
/// speeds up to FallSpeed.
class WhistleSoundParameters {
public:
    float Level = 0.35f;
    float HighPitch = 1.35f;
    float LowPitch = 0.6f;
    /// Metres per second of fall at which the pitch reaches LowPitch.
    float FallSpeed = 14.0f;

    static void Reflect(engine::FieldList<WhistleSoundParameters>& f);
};

/// A roller cannon's ball: its rumble's level (and a little of its pitch) follows its speed; below MinSpeed it is
/// silent.
class RollSoundParameters {
public:
    float Level = 0.6f;
    /// Metres per second at which the rumble is at its full level.
    float FullSpeed = 6.0f;
    float MinSpeed = 0.3f;
    float SlowPitch = 0.7f;
    float FastPitch = 1.25f;

    static void Reflect(engine::FieldList<RollSoundParameters>& f);
};

/// The level of each one-shot effect (0 plays nothing), and the shortest real-time gap between two of a kind, so a
/// contact reported every physics step or six parts flying off at once play one sound.
class SoundEffectLevels {
public:
    float Hit = 0.45f;
    float HitGap = 0.18f;
    float PartBreak = 0.7f;
    float PartBreakGap = 0.08f;
    float Explosion = 0.75f;
    float ExplosionGap = 0.1f;
    float CannonShot = 0.7f;
    float CannonShotGap = 0.05f;
    /// A mortar shell or a roller ball blowing up; a car exploding in the same moment adds no second boom (the two
    /// share their gap).
    float Blast = 0.55f;
    float BlastGap = 0.25f;
    float SpikeHit = 0.5f;
    float SpikeHitGap = 0.2f;
    float PickupBreak = 0.7f;
    float PickupBreakGap = 0.05f;
    /// Coins paid in the fight, at the point they were paid (several cars killed by one blast chime once).
    float CoinEarned = 0.4f;
    float CoinEarnedGap = 0.1f;
    /// Each coin landing on its counter; successive coins of one flight climb by CoinTickPitchStep, up to
    /// CoinTickMaxPitch.
    float CoinTick = 0.5f;
    float CoinTickPitchStep = 0.04f;
    float CoinTickMaxPitch = 1.6f;
    /// The reward dial's needle passing from one section to the next.
    float DialTick = 0.55f;
    /// The level won and lost stingers.
    float Stinger = 0.7f;

    static void Reflect(engine::FieldList<SoundEffectLevels>& f);
};

/// The music dips under a stinger: down to Level over Attack seconds, held while the stinger plays, back over
/// Release seconds (real time).
class MusicDuckParameters {
public:
    float Level = 0.3f;
    float Attack = 0.08f;
    float Release = 0.8f;

    static void Reflect(engine::FieldList<MusicDuckParameters>& f);
};

class SoundVariablesEditor {
public:
    SoundListenerParameters Listener;
    EngineSoundParameters Engines;
    WhistleSoundParameters Whistle;
    RollSoundParameters Roll;
    SoundEffectLevels Effects;
    MusicDuckParameters MusicDuck;
    /// Voices heard at once; past it, a new sound takes the place of the quietest one-shot.
    int MaxVoices = 32;

    static void Reflect(engine::FieldList<SoundVariablesEditor>& f);
};
