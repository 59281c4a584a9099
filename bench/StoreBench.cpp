// Cost of one key-value store write (on disk when it returns) and one read, on a store in a fresh temporary folder.
#include "engine/platform/KeyValueStore.h"

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/platform/TempDir.h"

namespace {

// A store in its own temporary folder, removed afterwards.
class BenchStore {
public:
    BenchStore() { m_Store.Open((m_Folder.Path() / "progress.db").string()); }
    // The store closes before its folder goes.
    ~BenchStore() { m_Store.Close(); }
    engine::KeyValueStore& Store() { return m_Store; }
    bool Ok() const { return m_Store.IsPersistent(); }

private:
    engine::TempDir m_Folder{"gearsaw-bench-"};
    engine::KeyValueStore m_Store;
};

void BM_StoreWrite(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Ok()) return state.SkipWithError("store did not open on disk");
    std::int64_t value = 0;
    for (int i = 0; i < 10; ++i) bench.Store().SetInt("CoinsAmount", ++value); // warm
    const uint64_t allocs = engine_bench::AllocCount();
    int64_t writes = 0;
    for (auto _ : state) {
        bench.Store().SetInt("CoinsAmount", ++value);
        ++writes;
    }
    state.counters["allocs_per_write"] = double(engine_bench::AllocCount() - allocs) / double(writes ? writes : 1);
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_StoreWrite);

// A coin earned: the one-statement addition the progress store makes for every coin.
void BM_StoreAddCoin(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Ok()) return state.SkipWithError("store did not open on disk");
    for (int i = 0; i < 10; ++i) bench.Store().AddInt("CoinsAmount", 1, 0, 1 << 30); // warm
    const uint64_t allocs = engine_bench::AllocCount();
    int64_t writes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.Store().AddInt("CoinsAmount", 1, 0, 1 << 30));
        ++writes;
    }
    state.counters["allocs_per_write"] = double(engine_bench::AllocCount() - allocs) / double(writes ? writes : 1);
}
BENCHMARK(BM_StoreAddCoin);

void BM_StoreRead(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Ok()) return state.SkipWithError("store did not open on disk");
    bench.Store().SetInt("CoinsAmount", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(bench.Store().GetInt("CoinsAmount", 0));
}
BENCHMARK(BM_StoreRead);

} // namespace
