// Cost of one key-value store write (on disk when it returns) and one read, on a store in a fresh temporary folder.
#include "engine/platform/KeyValueStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

namespace {

// A store in its own temporary folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gearsaw-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_Folder = pattern;
        m_Store.Open((m_Folder / "progress.db").string());
    }
    ~BenchStore() {
        m_Store.Close();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }
    engine::KeyValueStore& Store() { return m_Store; }
    bool Ok() const { return m_Store.IsPersistent(); }

private:
    std::filesystem::path m_Folder;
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
