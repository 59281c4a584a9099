// The game's sounds made in code, so it sounds like a game without shipping audio files: effects and a music loop.
#pragma once
#include <memory>
#include <string_view>

namespace engine {

class AudioClip;

enum class eSynthClip {
    SawGrind,    // buzzing saw blade, a seamless loop
    Hit,         // metal on metal
    PartBreak,   // a car part tearing off
    Explosion,   // a car blowing up
    CannonShot,  // a cannon firing
    Coin,        // a coin collected
    UIClick,     // a button tap
    Music,       // a short cheerful stereo loop
    Win,         // a rising fanfare for a level won
    Lose,        // a falling phrase for a level lost
    Engine,      // a small car's engine at idle, a seamless loop to be pitched up with speed
    Whistle,     // a falling shell's whistle, a seamless loop to be pitched down as it drops
    Roll,        // a heavy ball rolling over the ground, a seamless loop
    SpikeHit,    // a spike stabbing into metal
    PickupBreak, // a crate bursting into pieces
    CoinTick,    // one coin landing on its counter
    DialTick,    // a dial's needle clicking past a mark
    Count
};

/// Every clip is built the same way each run (its noise comes from a fixed seed), peaks below full scale, starts
/// and, unless it loops, ends at silence; loops join their end to their start without a click.
class SynthClips {
public:
    /// The clip, built on first use at 48 kHz and shared for the rest of the run.
    static std::shared_ptr<const AudioClip> Get(eSynthClip i_Clip);
    /// The clip of that name ("SawGrind", "Hit", ..., "DialTick"); null for any other name.
    static std::shared_ptr<const AudioClip> Find(std::string_view i_Name);
    static std::string_view Name(eSynthClip i_Clip);
    /// Whether the clip is meant to be played looping.
    static bool IsLoop(eSynthClip i_Clip);
    /// Builds the clip afresh at the rate (Hz).
    static std::shared_ptr<AudioClip> Generate(eSynthClip i_Clip, int i_SampleRate = 48000);
};

} // namespace engine
