// Cost of one key-value store write (on disk when it returns) and one read, on a store in a fresh temporary folder.
#include "engine/platform/KeyValueStore.h"

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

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
    for (auto _ : state) bench.Store().SetInt("CoinsAmount", ++value);
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_StoreWrite);

void BM_StoreRead(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Ok()) return state.SkipWithError("store did not open on disk");
    bench.Store().SetInt("CoinsAmount", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(bench.Store().GetInt("CoinsAmount", 0));
}
BENCHMARK(BM_StoreRead);

} // namespace
