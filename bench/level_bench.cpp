// The logic of a busy level frame (see busy_level.h): frames stepped with no drawing, and the
// autoplayer's own frame (its look-ups, then the same step).
//
//   level_bench CONTENT_DIR [google benchmark flags]
#include <benchmark/benchmark.h>

#include "busy_level.h"

namespace {

void busyLevelStep(benchmark::State& state) {
    bench::BusyLevel level;
    for (auto _ : state) level.world.step();
    state.counters["objects"] = double(level.world.allObjects().size());
}
BENCHMARK(busyLevelStep)->Unit(benchmark::kMicrosecond);

void busyLevelAutoplayFrame(benchmark::State& state) {
    bench::BusyLevel level;
    for (auto _ : state) level.player->playFrame();
}
BENCHMARK(busyLevelAutoplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
