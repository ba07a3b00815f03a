// The logic of a busy level frame (see busy_level.h): frames stepped with no drawing, and the
// autoplayer's own frame (its look-ups, then the same step).
//
//   level_bench CONTENT_DIR [google benchmark flags]
#include <benchmark/benchmark.h>

#include "busy_level.h"
#include "customers/customer_controller.h"
#include "level/main_game_controller.h"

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

// What customers cost a frame: the busy level with N more customers sent to its seats (walking,
// sitting and waiting through the measured frames), each frame's time divided by N. The same
// fixed number of frames at every N, so that all of them are still in the room. With N = 0 it is the
// level's own frame, which the report takes off before dividing.
void customersFrame(benchmark::State& state) {
    bench::BusyLevel level;
    host::Object* controllerObject = level.world.find("GameController");
    auto* game = controllerObject ? controllerObject->get<MainGameController>() : nullptr;
    if (!game || game->customers.empty() || game->seatPositions.empty()) {
        state.SkipWithError("the level has no customer templates or seats");
        return;
    }
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        std::size_t seat = std::size_t(i) % game->seatPositions.size();
        host::Object& c = level.world.instantiate(*game->customers[std::size_t(i) % game->customers.size()],
                                                  MainGameController::entrance, host::Quat::euler(0, 180, 0));
        auto& controller = c.require<CustomerController>();
        controller.mySeat = std::int32_t(seat);
        controller.destination = game->seatPositions[seat];
    }
    for (auto _ : state) level.world.step();
    state.counters["customers"] = n;
    if (n > 0)
        state.counters["per_customer"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
}
BENCHMARK(customersFrame)->ArgName("customers")->Arg(0)->Arg(64)->Arg(1024)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
