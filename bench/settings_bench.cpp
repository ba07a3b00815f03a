// What a settings write costs the frame that makes it. A set commits its own transaction before
// it returns, so this is the price of durability: it must stay far below a 20 ms frame.
//
//   settings_bench [--benchmark_repetitions=5]      (the store lives under $TMPDIR)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "host/log.h"
#include "host/settings_store.h"

namespace fs = std::filesystem;

namespace {

// A fresh store in a folder of its own, removed afterwards.
struct BenchStore {
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "settings-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        store = host::openSettingsStore(dir);
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
    std::unique_ptr<host::SettingsStore> store;
};

// The game's typical write: one counter, set again and again ("PlayerMoney", "AD_Rewarded").
void BM_SetIntSameKey(benchmark::State& state) {
    BenchStore b;
    std::int32_t v = 0;
    for (auto _ : state) b.store->setInt("PlayerMoney", ++v);
}
BENCHMARK(BM_SetIntSameKey);

// New keys each time ("Level-" + id, "careerProduct_" + i), on a store that keeps growing.
void BM_SetIntNewKeys(benchmark::State& state) {
    BenchStore b;
    long n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string key = "careerProduct_" + std::to_string(n++);
        state.ResumeTiming();
        b.store->setInt(key, 1);
    }
}
BENCHMARK(BM_SetIntNewKeys);

void BM_SetFloat(benchmark::State& state) {
    BenchStore b;
    float v = 0;
    for (auto _ : state) b.store->setFloat("Level-7", v += 0.02f);
}
BENCHMARK(BM_SetFloat);

void BM_SetString(benchmark::State& state) {
    BenchStore b;
    bool career = false;
    for (auto _ : state) b.store->setString("gameMode", (career = !career) ? "CAREER" : "FREEPLAY");
}
BENCHMARK(BM_SetString);

// Reads happen on creation of screens and at every payment.
void BM_GetInt(benchmark::State& state) {
    BenchStore b;
    for (int i = 0; i < 100; ++i) b.store->setInt("shopItem-" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(b.store->getInt("shopItem-42"));
}
BENCHMARK(BM_GetInt);

// The worst single set over a long session, paced like a game (sets a millisecond apart, far
// more often than play ever writes). Every ~1000 sets the WAL is folded back into the file;
// that work must not land on the set that crosses the line. Reported as "worst_us".
void BM_SetIntWorstOfPacedRun(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        BenchStore b;
        for (std::int32_t i = 0; i < 3000; ++i) {
            auto start = std::chrono::steady_clock::now();
            b.store->setInt("PlayerMoney", i);
            auto took = std::chrono::steady_clock::now() - start;
            worst = std::max(worst, std::chrono::duration<double, std::micro>(took).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    state.counters["worst_us"] = worst;
}
BENCHMARK(BM_SetIntWorstOfPacedRun)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
