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
#include "peers/bare_sqlite.h"
#include "testkit/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A fresh store in a folder of its own, removed afterwards.
struct BenchStore {
    testkit::TempFolder folder{"settings-bench"};
    std::string dir = folder.path();
    std::unique_ptr<host::SettingsStore> store = host::openSettingsStore(dir);
};

// The game's typical write: one counter, set again and again ("PlayerMoney", "AD_Rewarded").
void BM_SetIntSameKey(benchmark::State& state) {
    BenchStore b;
    std::int32_t v = 0;
    for (auto _ : state) b.store->setInt("PlayerMoney", ++v);
}
BENCHMARK(BM_SetIntSameKey);

// The peer: the same write with bare SQLite in the same mode.
void BM_BareSqliteSetIntSameKey(benchmark::State& state) {
    BenchStore b;
    peers::BareSqlite bare(b.dir + "/bare.db");
    std::int32_t v = 0;
    for (auto _ : state) bare.setInt("PlayerMoney", ++v);
}
BENCHMARK(BM_BareSqliteSetIntSameKey);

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

std::uintmax_t walBytes(const BenchStore& b) {
    std::error_code ec;
    std::uintmax_t size = fs::file_size(fs::path(b.dir) / "settings.db-wal", ec);
    return ec ? 0 : size;
}

// The worst single set over a long session, paced like a busy game (a set every 0.2 ms, far
// more often than play ever writes). The checkpoint worker folds the WAL back every ~256 sets;
// that work must not land on a set, and the WAL must not grow. Reported as "worst_us" (must
// stay under 1000) and "wal_max_bytes" (a few MB at most).
void BM_SetIntWorstOfPacedRun(benchmark::State& state) {
    double worst = 0;
    std::uintmax_t walMax = 0;
    int overMs = 0;
    for (auto _ : state) {
        BenchStore b;
        for (std::int32_t i = 0; i < 25000; ++i) {
            auto start = std::chrono::steady_clock::now();
            b.store->setInt("PlayerMoney", i);
            auto took = std::chrono::steady_clock::now() - start;
            double us = std::chrono::duration<double, std::micro>(took).count();
            worst = std::max(worst, us);
            overMs += us > 1000;
            if (i % 100 == 0) walMax = std::max(walMax, walBytes(b));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    state.counters["worst_us"] = worst;
    state.counters["sets_over_1ms"] = overMs;
    state.counters["wal_max_bytes"] = double(walMax);
}
BENCHMARK(BM_SetIntWorstOfPacedRun)->Iterations(1)->Unit(benchmark::kMillisecond);

// A purchase: the money and the item in one transaction.
void BM_SetManyPurchase(benchmark::State& state) {
    BenchStore b;
    std::int32_t v = 0;
    for (auto _ : state) b.store->setMany(host::SettingsBatch().setInt("PlayerMoney", ++v).setInt("shopItem-3", 1));
}
BENCHMARK(BM_SetManyPurchase);

// Sets as fast as they can go: the WAL the worker leaves behind ("wal_max_bytes").
void BM_SetIntUnpacedWal(benchmark::State& state) {
    std::uintmax_t walMax = 0;
    for (auto _ : state) {
        BenchStore b;
        for (std::int32_t i = 0; i < 25000; ++i) {
            b.store->setInt("PlayerMoney", i);
            if (i % 100 == 0) walMax = std::max(walMax, walBytes(b));
        }
    }
    state.counters["wal_max_bytes"] = double(walMax);
}
BENCHMARK(BM_SetIntUnpacedWal)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
