// Cost of one frame of the loop: a scene of behaviours, some of them running stepped tasks
// that wait frames or seconds in a loop, as customers, grills and sources do in a level.
#include <benchmark/benchmark.h>

#include "host/host.h"
#include "host/world_internals.h"
#include "peers/bare_virtual.h"

namespace {

class Worker : public host::Behaviour {
public:
    static void describe(host::Fields<Worker>& f) { f.field("waits", &Worker::waits); }
    enum Waits { Nothing, Frames, Seconds };
    int waits = Nothing;
    long steps = 0;

    void onStart() override {
        if (waits == Frames) startTask(everyFrame(), "everyFrame");
        if (waits == Seconds) startTask(everyTenthOfASecond(), "everyTenthOfASecond");
    }
    void onUpdate() override { ++steps; }
    void onLateUpdate() override { ++steps; }

private:
    host::Task everyFrame() {
        for (;;) {
            ++steps;
            co_await host::nextFrame();
        }
    }
    host::Task everyTenthOfASecond() {
        for (;;) {
            ++steps;
            co_await host::seconds(0.1);
        }
    }
};

// `behaviours` objects with one Worker each; `taskPercent` of them run a task, half of those
// waiting one frame at a time and half waiting a tenth of a second.
void stepScene(benchmark::State& state) {
    const int behaviours = int(state.range(0));
    const int withTask = behaviours * int(state.range(1)) / 100;
    host::ComponentRegistry::global().add<Worker>("Worker");
    host::World world(nullptr);
    for (int i = 0; i < behaviours; ++i) {
        auto& o = world.createObject("Worker_" + std::to_string(i));
        o.setActive(false);  // choose the task before the creation step
        auto& w = o.add<Worker>();
        w.waits = i >= withTask ? Worker::Nothing : (i % 2 ? Worker::Seconds : Worker::Frames);
        o.setActive(true);
    }
    world.step();  // the start steps, which begin the tasks
    if (world.runningTaskCount() != withTask) state.SkipWithError("tasks did not start");

    for (auto _ : state) world.step();

    state.counters["behaviours"] = behaviours;
    state.counters["tasks"] = world.runningTaskCount();
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Seconds of one frame divided over its behaviours.
    state.counters["per_behaviour"] =
        benchmark::Counter(double(behaviours), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(stepScene)->ArgNames({"behaviours", "taskPercent"})->Args({1000, 50})->Args({1000, 0})->Args({1000, 100})->Args({100, 50})->Args({10000, 50})->Unit(benchmark::kMicrosecond);

// The peer: the same number of objects, a bare loop of virtual frame-step calls.
void bareVirtualLoop(benchmark::State& state) {
    const int behaviours = int(state.range(0));
    peers::BareLoop loop(behaviours);
    for (auto _ : state) loop.step();
    state.counters["per_behaviour"] =
        benchmark::Counter(double(behaviours), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(bareVirtualLoop)->ArgNames({"behaviours"})->Arg(1000)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Cloning a small template (root with a child, each with a behaviour) and destroying the clone.
void cloneAndDestroy(benchmark::State& state) {
    host::ComponentRegistry::global().add<Worker>("Worker");
    host::World world(nullptr);
    auto& proto = host::WorldInternals::makePrototype(world, "Customer");
    proto.add<Worker>();
    auto& bubble = host::WorldInternals::makePrototype(world, "Bubble");
    bubble.add<Worker>();
    bubble.add<host::Renderer>();
    bubble.setParent(&proto, false);
    for (auto _ : state) {
        host::Object& clone = world.instantiate(proto, {1, 2, 0}, {});
        world.destroy(clone);
        world.step();
    }
}
BENCHMARK(cloneAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
