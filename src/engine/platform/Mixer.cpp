#include "engine/platform/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/platform/AudioClip.h"

namespace engine {

namespace {
constexpr uint32_t kSlotBits = 8;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
static_assert(Mixer::kMaxVoices <= int(kSlotMask));

VoiceId MakeId(int i_Slot, uint32_t i_Generation) { return (i_Generation << kSlotBits) | uint32_t(i_Slot); }

float ClampPan(float i_Pan) { return std::isfinite(i_Pan) ? std::clamp(i_Pan, -1.0f, 1.0f) : 0.0f; }
float ClampPitch(float i_Pitch) { return std::isfinite(i_Pitch) ? std::clamp(i_Pitch, 0.05f, 8.0f) : 1.0f; }
float ClampGain(float i_Gain) { return std::isfinite(i_Gain) ? std::max(0.0f, i_Gain) : 0.0f; }

/// Channel gains of a pan: an equal-power curve raised so the centre plays both channels at full level, and a
/// sound panned hard to one side is silent on the other.
void PanGains(float i_Pan, float& o_Left, float& o_Right) {
    constexpr float kQuarterPi = 0.78539816f;
    const float angle = (i_Pan + 1.0f) * kQuarterPi;
    o_Left = std::min(1.0f, 1.41421356f * std::cos(angle));
    o_Right = std::min(1.0f, 1.41421356f * std::sin(angle));
    if (i_Pan >= 1.0f) o_Left = 0.0f;
    if (i_Pan <= -1.0f) o_Right = 0.0f;
}

/// One output frame of a voice's progress through its clip, as the mixing loop takes it: false when a voice that
/// does not loop has come to its clip's end.
inline bool StepFrame(double& io_Position, double i_Step, int64_t i_Frames, bool i_Loop) {
    io_Position += i_Step;
    if (io_Position >= double(i_Frames)) {
        if (!i_Loop) return false;
        io_Position -= double(i_Frames) * double(int64_t(io_Position / double(i_Frames)));
    }
    return true;
}

/// How many of the next frames (at most `i_Limit`) can be skipped in one go from `i_Position`, each adding the same
/// `o_Add` that StepFrame's addition would, with none reaching `i_End`. Between two powers of two every double lies
/// on one grid, so adding the step rounds the same way from each of them, unless the step falls halfway between
/// two grid points (the rounding then alternates, which two steps show) or a sum leaves the grid's range. 0 when
/// the next frame has to be stepped on its own.
int64_t EvenRun(double i_Position, double i_Step, double i_End, int64_t i_Limit, double& o_Add) {
    if (i_Limit <= 1 || !(i_Position >= i_Step) || !(i_Step > 0.0)) return 0;
    int exponent = 0;
    std::frexp(i_Position, &exponent);
    const double top = std::ldexp(1.0, exponent); // the position lies in [top / 2, top)
    const double next = i_Position + i_Step;
    const double add = next - i_Position; // exact: next is at most twice the position
    if (!(next + i_Step < top) || (next + i_Step) - next != add) return 0;
    // n frames fit when the last one's sum stays in range and no position reached ends or wraps the clip.
    const auto fits = [&](int64_t i_Count) {
        const double last = i_Position + double(i_Count - 1) * add;
        return last + i_Step < top && last + add < i_End;
    };
    const double guess = std::floor((std::min(top, i_End) - i_Position) / add);
    auto count = int64_t(std::clamp(guess, 0.0, double(i_Limit)));
    while (count > 0 && !fits(count)) --count;
    o_Add = add;
    return count;
}
} // namespace

Mixer::Mixer(int i_SampleRate, int i_Channels) : m_SampleRate(48000), m_Channels(2) {
    SetFormat(i_SampleRate, i_Channels);
}

Mixer::~Mixer() = default;

void Mixer::SetFormat(int i_SampleRate, int i_Channels) {
    std::lock_guard lock(m_Mutex);
    if (i_SampleRate > 0) m_SampleRate = i_SampleRate;
    m_Channels = i_Channels == 1 ? 1 : 2;
}

int Mixer::CreateBus() {
    std::lock_guard lock(m_Mutex);
    for (int i = 0; i < kMaxBuses; ++i) {
        if (m_Buses[size_t(i)].Used) continue;
        m_Buses[size_t(i)] = Bus{1.0f, false, true};
        return i;
    }
    return -1;
}

void Mixer::ReleaseBus(int i_Bus) {
    if (i_Bus < 0 || i_Bus >= kMaxBuses) return;
    std::lock_guard lock(m_Mutex);
    for (Voice& v : m_Voices)
        if (v.Bus == i_Bus) v.Playing = false;
    m_Buses[size_t(i_Bus)].Used = false;
}

void Mixer::SetBusGain(int i_Bus, float i_Gain) {
    if (i_Bus < 0 || i_Bus >= kMaxBuses) return;
    std::lock_guard lock(m_Mutex);
    m_Buses[size_t(i_Bus)].Gain = std::max(0.0f, i_Gain);
}

void Mixer::SetBusMute(int i_Bus, bool i_Mute) {
    if (i_Bus < 0 || i_Bus >= kMaxBuses) return;
    std::lock_guard lock(m_Mutex);
    m_Buses[size_t(i_Bus)].Mute = i_Mute;
}

void Mixer::SetMasterGain(float i_Gain) {
    std::lock_guard lock(m_Mutex);
    m_MasterGain = std::max(0.0f, i_Gain);
}

float Mixer::MasterGain() const {
    std::lock_guard lock(m_Mutex);
    return m_MasterGain;
}

int Mixer::FreeVoiceSlot() const {
    int free = -1, playing = 0, quietest = -1;
    double quietestLevel = 0.0;
    for (int i = 0; i < kMaxVoices; ++i) {
        const Voice& v = m_Voices[size_t(i)];
        if (!v.Playing) {
            if (free < 0) free = i;
            continue;
        }
        ++playing;
        if (v.Loop) continue;
        const double left = v.Frames > 0 ? std::max(0.0, 1.0 - v.Position / double(v.Frames)) : 0.0;
        const double level = double(v.Gain) * double(m_Buses[size_t(v.Bus)].Gain) * left;
        const bool quieter = quietest < 0 || level < quietestLevel ||
                             (level == quietestLevel && v.Started < m_Voices[size_t(quietest)].Started);
        if (quieter) {
            quietest = i;
            quietestLevel = level;
        }
    }
    if (playing < m_VoiceLimit && free >= 0) return free;
    return quietest;
}

void Mixer::SetVoiceLimit(int i_Voices) {
    std::lock_guard lock(m_Mutex);
    m_VoiceLimit = std::clamp(i_Voices, 1, kMaxVoices);
}

int Mixer::VoiceLimit() const {
    std::lock_guard lock(m_Mutex);
    return m_VoiceLimit;
}

VoiceId Mixer::Play(int i_Bus, std::shared_ptr<const AudioClip> i_Clip, float i_Gain, bool i_Loop, float i_Pan,
                    float i_Pitch) {
    if (!i_Clip || i_Clip->Frames() == 0 || i_Bus < 0 || i_Bus >= kMaxBuses) return 0;
    std::shared_ptr<const AudioClip> previous; // freed after the lock is released
    VoiceId id = 0;
    {
        std::lock_guard lock(m_Mutex);
        if (!m_Buses[size_t(i_Bus)].Used) return 0;
        const int slot = FreeVoiceSlot();
        if (slot < 0) return 0;
        Voice& v = m_Voices[size_t(slot)];
        previous = std::move(v.Clip);
        v.Samples = i_Clip->Samples().data();
        v.Frames = i_Clip->Frames();
        v.ClipChannels = i_Clip->Channels();
        v.ClipRate = i_Clip->SampleRate();
        v.Clip = std::move(i_Clip);
        v.Position = 0.0;
        v.Gain = ClampGain(i_Gain);
        v.Pan = ClampPan(i_Pan);
        v.Pitch = ClampPitch(i_Pitch);
        v.Fresh = true;
        v.Bus = i_Bus;
        v.Loop = i_Loop;
        v.Playing = true;
        v.Started = ++m_StartCounter;
        if (++v.Generation > (~0u >> kSlotBits)) v.Generation = 1;
        id = MakeId(slot, v.Generation);
    }
    return id;
}

Mixer::Voice* Mixer::Find(VoiceId i_Voice) {
    const uint32_t slot = i_Voice & kSlotMask;
    if (i_Voice == 0 || slot >= uint32_t(kMaxVoices)) return nullptr;
    Voice& v = m_Voices[slot];
    return v.Playing && v.Generation == (i_Voice >> kSlotBits) ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId i_Voice) const { return const_cast<Mixer*>(this)->Find(i_Voice); }

void Mixer::SetVoice(VoiceId i_Voice, float i_Gain, float i_Pan, float i_Pitch) {
    std::lock_guard lock(m_Mutex);
    Voice* v = Find(i_Voice);
    if (!v) return;
    v->Gain = ClampGain(i_Gain);
    v->Pan = ClampPan(i_Pan);
    v->Pitch = ClampPitch(i_Pitch);
}

void Mixer::Stop(VoiceId i_Voice) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = Find(i_Voice)) v->Playing = false;
}

void Mixer::StopBus(int i_Bus) {
    std::lock_guard lock(m_Mutex);
    for (Voice& v : m_Voices)
        if (v.Bus == i_Bus) v.Playing = false;
}

void Mixer::SetLoop(VoiceId i_Voice, bool i_Loop) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = Find(i_Voice)) v->Loop = i_Loop;
}

bool Mixer::IsPlaying(VoiceId i_Voice) const {
    std::lock_guard lock(m_Mutex);
    return Find(i_Voice) != nullptr;
}

double Mixer::Position(VoiceId i_Voice) const {
    std::lock_guard lock(m_Mutex);
    const Voice* v = Find(i_Voice);
    return v ? v->Position : -1.0;
}

bool Mixer::IsBusPlaying(int i_Bus) const {
    if (i_Bus < 0) return false;
    std::lock_guard lock(m_Mutex);
    for (const Voice& v : m_Voices)
        if (v.Playing && v.Bus == i_Bus) return true;
    return false;
}

int Mixer::PlayingCount() const {
    std::lock_guard lock(m_Mutex);
    int count = 0;
    for (const Voice& v : m_Voices) count += v.Playing ? 1 : 0;
    return count;
}

void Mixer::ReleaseFinished() {
    size_t released = 0;
    {
        std::lock_guard lock(m_Mutex);
        for (Voice& v : m_Voices) {
            if (v.Playing || !v.Clip) continue;
            v.Samples = nullptr;
            m_DummyReleased[released++] = std::move(v.Clip);
        }
    }
    for (size_t i = 0; i < released; ++i) m_DummyReleased[i].reset();
}

void Mixer::Mix(float* o_Out, int i_Frames) {
    if (i_Frames <= 0) return;
    std::lock_guard lock(m_Mutex);
    const size_t samples = size_t(i_Frames) * size_t(m_Channels.load(std::memory_order_relaxed));
    std::fill(o_Out, o_Out + samples, 0.0f);
    for (Voice& v : m_Voices) {
        if (!v.Playing) continue;
        const Bus& bus = m_Buses[size_t(v.Bus)];
        MixVoice(v, o_Out, i_Frames, bus.Mute ? 0.0f : v.Gain * bus.Gain * m_MasterGain);
    }
    for (size_t i = 0; i < samples; ++i) o_Out[i] = std::clamp(o_Out[i], -1.0f, 1.0f);
    m_MixCount.fetch_add(1, std::memory_order_relaxed);
}

double Mixer::Step(const Voice& v) const {
    return double(v.ClipRate) * double(v.Pitch) / double(m_SampleRate.load(std::memory_order_relaxed));
}

void Mixer::TargetGains(const Voice& v, float i_Gain, float& o_Left, float& o_Right) {
    float panLeft = 1.0f, panRight = 1.0f;
    PanGains(v.Pan, panLeft, panRight);
    o_Left = i_Gain * panLeft;
    o_Right = i_Gain * panRight;
}

// Adds one voice into the output, reading the clip with linear interpolation when its rate (times its pitch)
// differs from the output's. The channel gains ramp from where the last block left them to the voice's gains now.
// The voice advances by the same steps whatever its gain, so a muted voice keeps its place.
void Mixer::MixVoice(Voice& v, float* o_Out, int i_Frames, float i_Gain) const {
    const int outChannels = m_Channels.load(std::memory_order_relaxed);
    const double step = Step(v);
    float targetLeft = 0.0f, targetRight = 0.0f;
    TargetGains(v, i_Gain, targetLeft, targetRight);
    if (v.Fresh) {
        v.AppliedLeft = targetLeft;
        v.AppliedRight = targetRight;
        v.Fresh = false;
    }
    float gainLeft = v.AppliedLeft, gainRight = v.AppliedRight;
    const float rampLeft = (targetLeft - gainLeft) / float(i_Frames);
    const float rampRight = (targetRight - gainRight) / float(i_Frames);
    v.AppliedLeft = targetLeft;
    v.AppliedRight = targetRight;
    const float* s = v.Samples;
    const int64_t frames = v.Frames;
    const int cc = v.ClipChannels;
    double position = v.Position;
    for (int f = 0; f < i_Frames; ++f) {
        const int64_t i = int64_t(position);
        const float t = float(position - double(i));
        const int64_t next = i + 1 < frames ? i + 1 : (v.Loop ? 0 : -1);
        float left = s[i * cc];
        float right = s[i * cc + cc - 1];
        if (t > 0.0f) {
            const float nextLeft = next >= 0 ? s[next * cc] : 0.0f;
            const float nextRight = next >= 0 ? s[next * cc + cc - 1] : 0.0f;
            left += (nextLeft - left) * t;
            right += (nextRight - right) * t;
        }
        gainLeft += rampLeft;
        gainRight += rampRight;
        if (outChannels == 2) {
            o_Out[2 * f] += left * gainLeft;
            o_Out[2 * f + 1] += right * gainRight;
        } else {
            o_Out[f] += 0.25f * (left + right) * (gainLeft + gainRight);
        }
        if (!StepFrame(position, step, frames, v.Loop)) {
            v.Playing = false;
            break;
        }
    }
    v.Position = position;
}

void Mixer::Advance(int64_t i_Frames) {
    if (i_Frames <= 0) return;
    std::lock_guard lock(m_Mutex);
    for (Voice& v : m_Voices) {
        if (!v.Playing) continue;
        const Bus& bus = m_Buses[size_t(v.Bus)];
        AdvanceVoice(v, i_Frames, bus.Mute ? 0.0f : v.Gain * bus.Gain * m_MasterGain);
    }
}

// The same progress as MixVoice's, frame for frame, with the even stretches between taken in one addition each: a
// voice reaches every later position, and its end, with exactly the doubles mixing would have reached. The gains
// are left where a mixed block would leave them, so mixing can take over without a ramp of its own.
void Mixer::AdvanceVoice(Voice& v, int64_t i_Frames, float i_Gain) const {
    const double step = Step(v);
    TargetGains(v, i_Gain, v.AppliedLeft, v.AppliedRight);
    v.Fresh = false;
    const int64_t frames = v.Frames;
    double position = v.Position;
    for (int64_t left = i_Frames; left > 0;) {
        double add = 0.0;
        if (const int64_t run = EvenRun(position, step, double(frames), left, add); run > 0) {
            position += double(run) * add;
            left -= run;
            continue;
        }
        --left;
        if (!StepFrame(position, step, frames, v.Loop)) {
            v.Playing = false;
            break;
        }
    }
    v.Position = position;
}

} // namespace engine
