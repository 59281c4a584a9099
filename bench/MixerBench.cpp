// Cost of the software mixer: one second of 48 kHz stereo output with 32 voices playing (looping effects and the
// music, as a busy fight has), mixed in the device's 512-frame blocks, with its heap allocations counted; once
// centred, once with every voice placed and moved (gain, pan and pitch changed each block, as engines following
// their cars are).
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "AllocCounter.h"
#include "engine/platform/Mixer.h"
#include "engine/platform/Synth.h"

namespace {

using namespace engine;

void BM_MixOneSecond32Voices(benchmark::State& state) {
    Mixer mixer(48000, 2);
    const int bus = mixer.CreateBus();
    const eSynthClip clips[] = {eSynthClip::SawGrind, eSynthClip::Music, eSynthClip::Explosion, eSynthClip::Hit};
    for (int i = 0; i < 32; ++i) mixer.Play(bus, SynthClips::Get(clips[i % 4]), 0.1f, true);
    constexpr int kBlock = 512;
    std::array<float, kBlock * 2> out{};
    const uint64_t allocs = engine_bench::AllocCount();
    int64_t seconds = 0;
    for (auto _ : state) {
        for (int done = 0; done < 48000; done += kBlock) mixer.Mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
        ++seconds;
    }
    state.counters["allocs_per_second"] = double(engine_bench::AllocCount() - allocs) / double(seconds ? seconds : 1);
    state.counters["voices"] = double(mixer.PlayingCount());
}
BENCHMARK(BM_MixOneSecond32Voices)->Unit(benchmark::kMillisecond);

void BM_MixOneSecond32VoicesPanned(benchmark::State& state) {
    Mixer mixer(48000, 2);
    const int bus = mixer.CreateBus();
    const eSynthClip clips[] = {eSynthClip::Engine, eSynthClip::Music, eSynthClip::Explosion, eSynthClip::Whistle};
    std::array<VoiceId, 32> voices{};
    for (int i = 0; i < 32; ++i)
        voices[size_t(i)] = mixer.Play(bus, SynthClips::Get(clips[i % 4]), 0.1f, true, float(i) / 16.0f - 1.0f);
    constexpr int kBlock = 512;
    std::array<float, kBlock * 2> out{};
    const uint64_t allocs = engine_bench::AllocCount();
    int64_t seconds = 0;
    int block = 0;
    for (auto _ : state) {
        for (int done = 0; done < 48000; done += kBlock) {
            ++block;
            for (int i = 0; i < 32; ++i) {
                const float phase = float((block + i) % 64) / 64.0f;
                mixer.SetVoice(voices[size_t(i)], 0.05f + 0.1f * phase, 2.0f * phase - 1.0f, 0.8f + 0.6f * phase);
            }
            mixer.Mix(out.data(), kBlock);
        }
        benchmark::DoNotOptimize(out.data());
        ++seconds;
    }
    state.counters["allocs_per_second"] = double(engine_bench::AllocCount() - allocs) / double(seconds ? seconds : 1);
    state.counters["voices"] = double(mixer.PlayingCount());
}
BENCHMARK(BM_MixOneSecond32VoicesPanned)->Unit(benchmark::kMillisecond);

} // namespace
