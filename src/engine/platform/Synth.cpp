#include "engine/platform/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/core/Random.h"
#include "engine/platform/AudioClip.h"

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kClipCount = int(eSynthClip::Count);

constexpr std::array<std::string_view, kClipCount> kNames = {
    "SawGrind", "Hit",    "PartBreak", "Explosion", "CannonShot", "Coin",        "UIClick",  "Music",   "Win",
    "Lose",     "Engine", "Whistle",   "Roll",      "SpikeHit",   "PickupBreak", "CoinTick", "DialTick"};

// ---- Building blocks --------------------------------------------------------------------------------------------

/// White noise in [-1, 1) from a fixed seed, so every run builds the same samples.
class Noise {
public:
    explicit Noise(uint32_t i_Seed) : m_Source(i_Seed) {}
    float Next() { return m_Source.Value() * 2.0f - 1.0f; }
    /// True with the probability.
    bool Chance(float i_Probability) { return m_Source.Value() < i_Probability; }

private:
    RandomSource m_Source;
};

/// One-pole low-pass filter with its corner in Hz; the corner may move from sample to sample.
class LowPass {
public:
    LowPass(double i_Corner, int i_Rate) : m_Rate(i_Rate) { SetCorner(i_Corner); }
    void SetCorner(double i_Corner) { m_Coefficient = float(1.0 - std::exp(-kTwoPi * i_Corner / m_Rate)); }
    float Next(float i_In) { return m_State += m_Coefficient * (i_In - m_State); }

private:
    int m_Rate;
    float m_Coefficient = 1.0f;
    float m_State = 0.0f;
};

/// An oscillator whose frequency may change per sample (pitch sweeps), tracking its phase.
class Sweep {
public:
    explicit Sweep(int i_Rate) : m_Rate(i_Rate) {}
    float Next(double i_Frequency) {
        const float value = float(std::sin(m_Phase));
        m_Phase = std::fmod(m_Phase + kTwoPi * i_Frequency / m_Rate, kTwoPi);
        return value;
    }

private:
    int m_Rate;
    double m_Phase = 0.0;
};

float Decay(double i_Time, double i_Seconds) { return float(std::exp(-i_Time / i_Seconds)); }

float Attack(double i_Time, double i_Seconds) { return float(std::min(1.0, i_Time / i_Seconds)); }

double MidiToHz(int i_Note) { return 440.0 * std::pow(2.0, (i_Note - 69) / 12.0); }

/// Ramps the first `i_In` and last `i_Out` seconds from and to silence, so a one-shot never starts or ends on a
/// step; the last frame is exactly 0.
void FadeEdges(std::vector<float>& io_Samples, int i_Channels, int i_Rate, double i_In, double i_Out) {
    const int64_t frames = int64_t(io_Samples.size()) / i_Channels;
    const auto in = std::max<int64_t>(1, int64_t(i_In * i_Rate));
    const auto out = std::max<int64_t>(1, int64_t(i_Out * i_Rate));
    for (int64_t f = 0; f < frames; ++f) {
        float gain = 1.0f;
        if (f < in) gain = float(f) / float(in);
        const int64_t fromEnd = frames - 1 - f;
        if (fromEnd < out) gain = std::min(gain, float(fromEnd) / float(out));
        for (int c = 0; c < i_Channels; ++c) io_Samples[size_t(f * i_Channels + c)] *= gain;
    }
}

/// Scales the samples so their peak is `i_Peak` (below 1, i.e. below full scale).
void Normalize(std::vector<float>& io_Samples, float i_Peak) {
    float peak = 0.0f;
    for (float s : io_Samples) peak = std::max(peak, std::fabs(s));
    if (peak <= 0.0f) return;
    const float scale = i_Peak / peak;
    for (float& s : io_Samples) s *= scale;
}

/// Noise that loops without a seam: noise run past the loop's end is cross-faded (at equal power) into its start,
/// so the sample after the last one is the one the noise stream itself would have produced.
std::vector<float> LoopedNoise(Noise& io_Noise, LowPass& io_Filter, int64_t i_Frames, int64_t i_Fade) {
    std::vector<float> raw(size_t(i_Frames + i_Fade));
    for (float& s : raw) s = io_Filter.Next(io_Noise.Next());
    std::vector<float> out(raw.begin(), raw.begin() + i_Frames);
    for (int64_t i = 0; i < i_Fade; ++i) {
        const float w = float(i) / float(i_Fade);
        out[size_t(i)] = raw[size_t(i)] * std::sqrt(w) + raw[size_t(i_Frames + i)] * std::sqrt(1.0f - w);
    }
    return out;
}

// ---- Effects ----------------------------------------------------------------------------------------------------

// A one-second loop. Every periodic part has a whole number of cycles per second and the noise loops seamlessly,
// so the loop point is inaudible. The saw wave is shifted half a cycle so the loop point falls mid-ramp.
std::vector<float> SawGrind(int r) {
    const int64_t n = r;
    Noise noise(0x5a3f01);
    LowPass grit(2500.0, r);
    const std::vector<float> grind = LoopedNoise(noise, grit, n, r / 20);
    const double f0 = 110.0;
    const int harmonics = int(6000.0 / f0);
    std::vector<float> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / r;
        double saw = 0.0;
        for (int k = 1; k <= harmonics; ++k) saw += std::sin(k * (kTwoPi * f0 * t + kTwoPi / 2)) / k;
        const double teeth = 0.5 + 0.5 * std::sin(kTwoPi * 40.0 * t);
        const double whine = std::sin(kTwoPi * 880.0 * t + 0.8 * std::sin(kTwoPi * 6.0 * t));
        const double x = 0.3 * saw + 1.4 * grind[size_t(i)] * (0.35 + 0.65 * teeth * teeth) + 0.12 * whine;
        out[size_t(i)] = float(std::tanh(1.8 * x));
    }
    Normalize(out, 0.35f);
    return out;
}

std::vector<float> Hit(int r) {
    const auto n = int64_t(0.22 * r);
    Noise noise(0x417);
    LowPass tone(6000.0, r);
    struct Partial {
        double Hz, Amp, Tau;
    };
    const Partial partials[] = {{523, 1.0, 0.06}, {1187, 0.7, 0.045}, {1853, 0.5, 0.03}, {2671, 0.35, 0.02}};
    std::vector<float> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / r;
        double x = 0.8 * tone.Next(noise.Next()) * Decay(t, 0.006) + 0.6 * std::sin(kTwoPi * 140 * t) * Decay(t, 0.03);
        for (const Partial& p : partials) x += p.Amp * std::sin(kTwoPi * p.Hz * t) * Decay(t, p.Tau);
        out[size_t(i)] = float(x);
    }
    FadeEdges(out, 1, r, 0.001, 0.02);
    Normalize(out, 0.7f);
    return out;
}

// Several crunches in quick succession with falling metallic rings, then a dying rattle of debris.
std::vector<float> PartBreak(int r) {
    const auto n = int64_t(0.55 * r);
    Noise noise(0xb8ea);
    LowPass crunchTone(3500.0, r), rattleTone(3000.0, r);
    const double starts[] = {0.0, 0.065, 0.14, 0.23};
    const double gains[] = {1.0, 0.8, 0.6, 0.35};
    const double rings[] = {310.0, 740.0, 1460.0};
    std::vector<float> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / r;
        const float crunch = crunchTone.Next(noise.Next());
        double x = 0.0;
        for (int c = 0; c < 4; ++c) {
            const double dt = t - starts[c];
            if (dt < 0.0) continue;
            double ring = 0.0;
            for (double hz : rings) ring += std::sin(kTwoPi * hz * (dt - 0.15 * dt * dt / 0.4));
            x += gains[c] * (crunch * Decay(dt, 0.018) * Attack(dt, 0.0015) + 0.25 * ring * Decay(dt, 0.05));
        }
        const float click = noise.Chance(0.02f * Decay(t, 0.2)) ? noise.Next() : 0.0f;
        x += 0.9 * rattleTone.Next(click * 4.0f);
        out[size_t(i)] = float(x);
    }
    FadeEdges(out, 1, r, 0.001, 0.04);
    Normalize(out, 0.75f);
    return out;
}

// A falling boom under a roar whose brightness fades, with crackle.
std::vector<float> Explosion(int r) {
    const auto n = int64_t(1.6 * r);
    Noise noise(0xe4b1);
    LowPass roar1(4000.0, r), roar2(4000.0, r), crackle1(2500.0, r), crackle2(2500.0, r);
    Sweep boom(r);
    std::vector<float> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / r;
        const double corner = 150.0 + 3500.0 * std::exp(-t / 0.25);
        roar1.SetCorner(corner);
        roar2.SetCorner(corner);
        const float roar = roar2.Next(roar1.Next(noise.Next()));
        const float spark = noise.Chance(0.004f * Decay(t, 0.4)) ? noise.Next() * 8.0f : 0.0f;
        const double x = boom.Next(32.0 + 80.0 * std::exp(-t / 0.12)) * Decay(t, 0.45) +
                         1.6 * roar * Attack(t, 0.005) * Decay(t, 0.5) + 0.6 * crackle2.Next(crackle1.Next(spark));
        out[size_t(i)] = float(std::tanh(1.3 * x));
    }
    FadeEdges(out, 1, r, 0.003, 0.15);
    Normalize(out, 0.9f);
    return out;
}

// A deep thump with a short bright blast and a rumbling tail.
std::vector<float> CannonShot(int r) {
    const auto n = int64_t(0.8 * r);
    Noise noise(0xca77);
    LowPass blastTone(2800.0, r), tail1(350.0, r), tail2(350.0, r);
    Sweep thump(r);
    std::vector<float> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / r;
        const float white = noise.Next();
        const double x = thump.Next(48.0 + 120.0 * std::exp(-t / 0.035)) * Decay(t, 0.14) +
                         0.9 * blastTone.Next(white) * Decay(t, 0.04) +
                         2.5 * tail2.Next(tail1.Next(white)) * Attack(t, 0.01) * Decay(t, 0.28);
        out[size_t(i)] = float(std::tanh(1.5 * x));
    }
    FadeEdges(out, 1, r, 0.0015, 0.1);
    Normalize(out, 0.85f);
    return out;
}

// Two bright notes a fourth apart, the classic pick-up chime.
std::vector<float> Coin(int r) {
    const auto n = int64_t(0.38 * r);
    const double first = MidiToHz(83), second = MidiToHz(88); // B5, E6
    const double change = 0.075;
    std::vector<float> out(static_cast<size_t>(n));
    auto timbre = [](double phase) { return std::sin(phase) + 0.25 * std::sin(3 * phase) + 0.1 * std::sin(5 * phase); };
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / r;
        double x = 0.0;
        if (t < change + 0.003) x += 0.8 * timbre(kTwoPi * first * t) * std::min(1.0, (change + 0.003 - t) / 0.003);
        if (t >= change) {
            const double dt = t - change;
            x += timbre(kTwoPi * second * dt) * Attack(dt, 0.002) * Decay(dt, 0.11);
        }
        out[size_t(i)] = float(x);
    }
    FadeEdges(out, 1, r, 0.002, 0.015);
    Normalize(out, 0.5f);
    return out;
}

std::vector<float> UIClick(int r) {
    const auto n = int64_t(0.045 * r);
    Noise noise(0xc11c);
    LowPass body(6000.0, r);
    std::vector<float> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / r;
        const float white = noise.Next();
        const float bright = white - body.Next(white);
        out[size_t(i)] = float(std::sin(kTwoPi * 1700.0 * t) * Decay(t, 0.007) + 0.35 * bright * Decay(t, 0.0025));
    }
    FadeEdges(out, 1, r, 0.0005, 0.008);
    Normalize(out, 0.4f);
    return out;
}

// ---- Sounds of the arena ----------------------------------------------------------------------------------------

// A one-second loop of a small engine ticking over at 60 Hz: a buzzy stack of harmonics, each firing stroke (120 a
// second) a little louder than the gap between, over a muffled exhaust rumble. Whole cycles per second throughout.
std::vector<float> Engine(int r) {
    const int64_t n = r;
    Noise noise(0xe461);
    LowPass exhaust(700.0, r);
    const std::vector<float> rumble = LoopedNoise(noise, exhaust, n, r / 20);
    const double f0 = 60.0;
    std::vector<float> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / r;
        double buzz = 0.0;
        for (int k = 1; k <= 30; ++k) buzz += std::sin(kTwoPi * k * f0 * t + 0.7 * k) / std::pow(double(k), 0.9);
        const double stroke = 0.75 + 0.25 * std::sin(kTwoPi * 2.0 * f0 * t);
        const double x = 0.45 * buzz * stroke + 2.2 * rumble[size_t(i)] * (0.6 + 0.4 * stroke);
        out[size_t(i)] = float(std::tanh(1.2 * x));
    }
    Normalize(out, 0.45f);
    return out;
}

// A one-second loop of a shell's whistle at 1.4 kHz with a slow wobble and a breath of air around it.
std::vector<float> Whistle(int r) {
    const int64_t n = r;
    Noise noise(0x3157);
    LowPass air(4000.0, r);
    const std::vector<float> breath = LoopedNoise(noise, air, n, r / 20);
    std::vector<float> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / r;
        const double phase = kTwoPi * 1400.0 * t + 3.0 * std::sin(kTwoPi * 6.0 * t);
        const double x = std::sin(phase) + 0.15 * std::sin(2.0 * phase) + 0.5 * breath[size_t(i)];
        out[size_t(i)] = float(x);
    }
    Normalize(out, 0.35f);
    return out;
}

// A one-second loop of a heavy ball on the ground: deep rumble with a soft thump each half turn.
std::vector<float> Roll(int r) {
    const int64_t n = r;
    Noise noise(0x7011);
    LowPass low(260.0, r), grit(1800.0, r);
    const std::vector<float> rumble = LoopedNoise(noise, low, n, r / 20);
    const std::vector<float> gravel = LoopedNoise(noise, grit, n, r / 20);
    std::vector<float> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / r;
        const double turn = std::fmod(t * 4.0, 1.0); // four thumps a second
        const double thump = std::sin(kTwoPi * 70.0 * t) * std::exp(-turn / 0.05);
        const double x = 5.0 * rumble[size_t(i)] + 0.6 * thump + 0.35 * gravel[size_t(i)];
        out[size_t(i)] = float(std::tanh(x));
    }
    Normalize(out, 0.45f);
    return out;
}

// A spike stabbing a car: a hard click, high ringing partials and a short scrape.
std::vector<float> SpikeHit(int r) {
    const auto n = int64_t(0.2 * r);
    Noise noise(0x591e);
    LowPass body(5000.0, r);
    const double partials[] = {2150.0, 3370.0, 4810.0};
    std::vector<float> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / r;
        const float white = noise.Next();
        double x = 1.2 * (white - body.Next(white)) * Decay(t, 0.004) + 0.5 * white * Decay(t, 0.05) * 0.4;
        for (double hz : partials) x += 0.45 * std::sin(kTwoPi * hz * t) * Decay(t, 0.035);
        out[size_t(i)] = float(x);
    }
    FadeEdges(out, 1, r, 0.0005, 0.03);
    Normalize(out, 0.6f);
    return out;
}

// A crate bursting: a hollow knock, three cracks of splintering wood and a patter of pieces.
std::vector<float> PickupBreak(int r) {
    const auto n = int64_t(0.6 * r);
    Noise noise(0xc7a7);
    LowPass crackTone(2200.0, r), patterTone(3000.0, r);
    const double cracks[] = {0.0, 0.03, 0.075};
    std::vector<float> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / r;
        const float crack = crackTone.Next(noise.Next());
        double x = 0.9 * std::sin(kTwoPi * 180.0 * t) * Decay(t, 0.04);
        for (double at : cracks)
            if (t >= at) x += 1.6 * crack * Decay(t - at, 0.012) * Attack(t - at, 0.0008);
        const float click = noise.Chance(0.015f * Decay(t, 0.18)) ? noise.Next() : 0.0f;
        x += 1.2 * patterTone.Next(click * 4.0f);
        out[size_t(i)] = float(x);
    }
    FadeEdges(out, 1, r, 0.001, 0.05);
    Normalize(out, 0.65f);
    return out;
}

// A coin dropping onto the counter: one short, bright tick.
std::vector<float> CoinTick(int r) {
    const auto n = int64_t(0.09 * r);
    std::vector<float> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / r;
        const double p = kTwoPi * MidiToHz(93) * t; // A6
        out[size_t(i)] = float((std::sin(p) + 0.3 * std::sin(2 * p)) * Attack(t, 0.001) * Decay(t, 0.025));
    }
    FadeEdges(out, 1, r, 0.0005, 0.01);
    Normalize(out, 0.45f);
    return out;
}

// The reward dial's ratchet: a dry click with a short wooden tone.
std::vector<float> DialTick(int r) {
    const auto n = int64_t(0.035 * r);
    Noise noise(0xd1a1);
    LowPass body(3000.0, r);
    std::vector<float> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i) / r;
        const float white = noise.Next();
        out[size_t(i)] =
            float(0.8 * (white - body.Next(white)) * Decay(t, 0.002) + std::sin(kTwoPi * 1250.0 * t) * Decay(t, 0.006));
    }
    FadeEdges(out, 1, r, 0.0003, 0.006);
    Normalize(out, 0.4f);
    return out;
}

// ---- Music ------------------------------------------------------------------------------------------------------

/// A stereo loop being written. Notes are added at positions modulo the loop's length, so a tail running past the
/// end continues at the start exactly as it would in the next repeat.
class LoopTrack {
public:
    LoopTrack(int i_Rate, double i_Seconds)
        : m_Rate(i_Rate), m_Frames(int64_t(i_Seconds * i_Rate)), m_Samples(size_t(m_Frames) * 2, 0.0f) {}
    int Rate() const { return m_Rate; }
    /// Adds `i_Seconds` of a voice starting at `i_Start` seconds; `i_Voice(t)` gives the sample at t seconds into
    /// the note, and `i_Pan` runs from -1 (left) to 1 (right) at constant power.
    template <class F> void Add(double i_Start, double i_Seconds, float i_Pan, F&& i_Voice) {
        const double angle = (double(i_Pan) + 1.0) * kTwoPi / 8.0;
        const auto left = float(std::cos(angle)), right = float(std::sin(angle));
        const auto first = int64_t(std::llround(i_Start * m_Rate));
        const auto count = int64_t(i_Seconds * m_Rate);
        for (int64_t j = 0; j < count; ++j) {
            const float v = i_Voice(double(j) / m_Rate);
            const int64_t f = (first + j) % m_Frames;
            m_Samples[size_t(2 * f)] += v * left;
            m_Samples[size_t(2 * f + 1)] += v * right;
        }
    }
    std::vector<float>& Samples() { return m_Samples; }

private:
    int m_Rate;
    int64_t m_Frames;
    std::vector<float> m_Samples;
};

/// Gain of a held note: a short attack, full level while held, then a linear release to exactly zero.
float Held(double t, double i_Length, double i_Attack, double i_Release) {
    const double release = t <= i_Length ? 1.0 : std::max(0.0, 1.0 - (t - i_Length) / i_Release);
    return float(std::min(1.0, t / i_Attack) * release);
}

// Four bars at 120 beats a minute in C major (C, G, A minor, F): bouncy bass, a sixteenth-note arpeggio,
// a simple tune, and kick, snare and hats. Eight seconds, looping.
std::vector<float> Music(int r) {
    constexpr double kBeat = 0.5;
    LoopTrack track(r, 16 * kBeat);
    Noise noise(0x3051c);

    const int roots[4] = {48, 43, 45, 41};                                             // C3, G2, A2, F2
    const int chords[4][3] = {{72, 76, 79}, {67, 71, 74}, {69, 72, 76}, {65, 69, 72}}; // arpeggio tones
    const int bassSteps[8] = {0, 0, 12, 0, 0, 7, 12, 7};
    const int arpSteps[4] = {0, 1, 2, 1};

    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * 4 * kBeat;
        for (int e = 0; e < 8; ++e) {
            const double hz = MidiToHz(roots[bar] + bassSteps[e]);
            track.Add(barStart + e * kBeat / 2, 0.3, -0.1f, [hz](double t) {
                const double p = kTwoPi * hz * t;
                const double level = Held(t, 0.2, 0.004, 0.06) * (0.7 + 0.3 * std::exp(-t / 0.08));
                return float(0.35 * level * (std::sin(p) + 0.3 * std::sin(2 * p) + 0.1 * std::sin(3 * p)));
            });
        }
        for (int s = 0; s < 16; ++s) {
            const double hz = MidiToHz(chords[bar][arpSteps[s % 4]]);
            const float pan = s % 2 ? 0.35f : -0.35f;
            track.Add(barStart + s * kBeat / 4, 0.35, pan, [hz](double t) {
                const double p = kTwoPi * hz * t;
                const double level = Held(t, 0.3, 0.002, 0.05) * std::exp(-t / 0.12);
                return float(0.12 * level * (std::sin(p) + std::sin(3 * p) / 3 + std::sin(5 * p) / 5));
            });
        }
    }

    struct Note {
        double Beat, Beats;
        int Midi;
    };
    const Note tune[] = {{0, 1, 76},    {1, 0.5, 79},    {1.5, 0.5, 76}, {2, 1, 72},   {3, 1, 74},
                         {4, 1, 74},    {5, 0.5, 71},    {5.5, 0.5, 74}, {6, 1.5, 79}, {8, 1, 72},
                         {9, 0.5, 76},  {9.5, 0.5, 81},  {10, 1, 79},    {11, 1, 76},  {12, 1, 77},
                         {13, 0.5, 81}, {13.5, 0.5, 79}, {14, 1, 76},    {15, 1, 74}};
    for (const Note& note : tune) {
        const double hz = MidiToHz(note.Midi);
        const double held = note.Beats * kBeat * 0.9;
        track.Add(note.Beat * kBeat, held + 0.08, 0.1f, [hz, held](double t) {
            const double vibrato = t > 0.1 ? 0.003 * std::sin(kTwoPi * 5.5 * t) : 0.0;
            const double p = kTwoPi * hz * t * (1.0 + vibrato);
            const double level = Held(t, held, 0.01, 0.07) * (0.8 + 0.2 * std::exp(-t / 0.05));
            return float(0.22 * level * (std::sin(p) + 0.35 * std::sin(2 * p) + 0.15 * std::sin(3 * p)));
        });
    }

    // Drums: kick on the first and third beats (with a push before the third bar and the loop's turn), snare on
    // the second and fourth, hats on every eighth. Each hit's noise is drawn before the hit is added.
    auto kick = [&track, r](double i_At) {
        track.Add(i_At, 0.35, 0.0f, [sweep = Sweep(r)](double t) mutable {
            return float(0.55 * sweep.Next(50.0 + 90.0 * std::exp(-t / 0.03)) * Attack(t, 0.002) * Decay(t, 0.16) *
                         Held(t, 0.3, 1e-9, 0.05));
        });
    };
    std::vector<float> hiss;
    for (int beat = 0; beat < 16; ++beat) {
        const double at = beat * kBeat;
        if (beat % 2 == 0) {
            kick(at);
        } else {
            hiss.assign(size_t(0.25 * r), 0.0f);
            LowPass tone(5000.0, r);
            for (float& s : hiss) s = tone.Next(noise.Next());
            track.Add(at, 0.25, 0.05f, [&hiss, r](double t) {
                const float white = hiss[std::min(hiss.size() - 1, size_t(t * r))];
                return float(0.3 * (white * Decay(t, 0.07) + 0.4 * std::sin(kTwoPi * 190.0 * t) * Decay(t, 0.04)) *
                             Attack(t, 0.001) * Held(t, 0.2, 1e-9, 0.05));
            });
        }
        if (beat == 6 || beat == 14) kick(at + kBeat / 2);
        for (int half = 0; half < 2; ++half) {
            hiss.assign(size_t(0.06 * r), 0.0f);
            LowPass body(7000.0, r);
            for (float& s : hiss) {
                const float white = noise.Next();
                s = white - body.Next(white);
            }
            const float level = half ? 0.16f : 0.12f;
            track.Add(at + half * kBeat / 2, 0.06, 0.3f, [&hiss, r, level](double t) {
                const float bright = hiss[std::min(hiss.size() - 1, size_t(t * r))];
                return float(level * bright * Decay(t, 0.018) * Attack(t, 0.0005) * Held(t, 0.05, 1e-9, 0.01));
            });
        }
    }
    std::vector<float> out = std::move(track.Samples());
    Normalize(out, 0.5f);
    return out;
}

// ---- Stingers ---------------------------------------------------------------------------------------------------

/// A short phrase of plucked square-ish notes, each `i_Step` seconds after the last, the last one held longer.
std::vector<float> Phrase(int r, const std::vector<int>& i_Notes, double i_Step, double i_LastHold) {
    const double total = i_Step * double(i_Notes.size() - 1) + i_LastHold;
    const auto n = int64_t(total * r);
    std::vector<float> out(static_cast<size_t>(n), 0.0f);
    auto timbre = [](double phase) {
        return std::sin(phase) + 0.33 * std::sin(3 * phase) + 0.2 * std::sin(5 * phase) + 0.3 * std::sin(2 * phase);
    };
    for (size_t k = 0; k < i_Notes.size(); ++k) {
        const double hz = MidiToHz(i_Notes[k]);
        const bool last = k + 1 == i_Notes.size();
        const double decay = last ? i_LastHold * 0.45 : i_Step * 1.2;
        const auto first = int64_t(double(k) * i_Step * r);
        for (int64_t i = first; i < n; ++i) {
            const double t = double(i - first) / r;
            const double vibrato = last ? 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.2) : 1.0;
            out[size_t(i)] += float(timbre(kTwoPi * hz * vibrato * t) * Attack(t, 0.004) * Decay(t, decay));
        }
    }
    FadeEdges(out, 1, r, 0.002, 0.08);
    Normalize(out, 0.55f);
    return out;
}

// C major arpeggio up to the octave, ending on a held high C.
std::vector<float> Win(int r) { return Phrase(r, {72, 76, 79, 84}, 0.11, 0.9); }

// A slow fall through a diminished shape, ending on a low held note.
std::vector<float> Lose(int r) { return Phrase(r, {67, 63, 60, 54}, 0.26, 1.1); }

} // namespace

std::string_view SynthClips::Name(eSynthClip i_Clip) {
    const int i = int(i_Clip);
    return i >= 0 && i < kClipCount ? kNames[size_t(i)] : std::string_view{};
}

bool SynthClips::IsLoop(eSynthClip i_Clip) {
    switch (i_Clip) {
    case eSynthClip::SawGrind:
    case eSynthClip::Music:
    case eSynthClip::Engine:
    case eSynthClip::Whistle:
    case eSynthClip::Roll:
        return true;
    default:
        return false;
    }
}

std::shared_ptr<AudioClip> SynthClips::Generate(eSynthClip i_Clip, int i_SampleRate) {
    const int r = i_SampleRate > 0 ? i_SampleRate : 48000;
    std::string name(Name(i_Clip));
    switch (i_Clip) {
    case eSynthClip::SawGrind:
        return AudioClip::FromSamples(name, 1, r, SawGrind(r));
    case eSynthClip::Hit:
        return AudioClip::FromSamples(name, 1, r, Hit(r));
    case eSynthClip::PartBreak:
        return AudioClip::FromSamples(name, 1, r, PartBreak(r));
    case eSynthClip::Explosion:
        return AudioClip::FromSamples(name, 1, r, Explosion(r));
    case eSynthClip::CannonShot:
        return AudioClip::FromSamples(name, 1, r, CannonShot(r));
    case eSynthClip::Coin:
        return AudioClip::FromSamples(name, 1, r, Coin(r));
    case eSynthClip::UIClick:
        return AudioClip::FromSamples(name, 1, r, UIClick(r));
    case eSynthClip::Music:
        return AudioClip::FromSamples(name, 2, r, Music(r));
    case eSynthClip::Win:
        return AudioClip::FromSamples(name, 1, r, Win(r));
    case eSynthClip::Lose:
        return AudioClip::FromSamples(name, 1, r, Lose(r));
    case eSynthClip::Engine:
        return AudioClip::FromSamples(name, 1, r, Engine(r));
    case eSynthClip::Whistle:
        return AudioClip::FromSamples(name, 1, r, Whistle(r));
    case eSynthClip::Roll:
        return AudioClip::FromSamples(name, 1, r, Roll(r));
    case eSynthClip::SpikeHit:
        return AudioClip::FromSamples(name, 1, r, SpikeHit(r));
    case eSynthClip::PickupBreak:
        return AudioClip::FromSamples(name, 1, r, PickupBreak(r));
    case eSynthClip::CoinTick:
        return AudioClip::FromSamples(name, 1, r, CoinTick(r));
    case eSynthClip::DialTick:
        return AudioClip::FromSamples(name, 1, r, DialTick(r));
    case eSynthClip::Count:
        break;
    }
    return nullptr;
}

std::shared_ptr<const AudioClip> SynthClips::Get(eSynthClip i_Clip) {
    // Built once per run on first use; immutable afterwards, so sharing them is safe from any thread.
    static std::array<std::once_flag, kClipCount> built;
    static std::array<std::shared_ptr<const AudioClip>, kClipCount> clips;
    const int i = int(i_Clip);
    if (i < 0 || i >= kClipCount) return nullptr;
    std::call_once(built[size_t(i)], [&] { clips[size_t(i)] = Generate(i_Clip); });
    return clips[size_t(i)];
}

std::shared_ptr<const AudioClip> SynthClips::Find(std::string_view i_Name) {
    for (int i = 0; i < kClipCount; ++i)
        if (kNames[size_t(i)] == i_Name) return Get(eSynthClip(i));
    return nullptr;
}

} // namespace engine
