// Loading scene files: time per object of a generated scene of N top-level objects (tagged and
// placed, one in twenty with a child), which stays flat when building is linear in the objects.
//
//   scene_load_bench CONTENT_DIR [google benchmark flags]
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/game_components.h"
#include "host/host.h"
#include "host/scene_files.h"

namespace {

namespace fs = std::filesystem;

// A behaviour that only refers to another object of the scene.
struct Pointer : host::Behaviour {
    static void describe(host::Fields<Pointer>& f) { f.field("target", &Pointer::target); }
    host::ObjectRef target;
};

// A content folder of its own holding scenes/Wide.json with `objects` top-level objects.
fs::path writeWideScene(int objects) {
    fs::path dir = fs::temp_directory_path() / ("stackserve-load-bench-" + std::to_string(getpid()) + "-" + std::to_string(objects));
    fs::create_directories(dir / "scenes");
    std::ofstream out(dir / "scenes" / "Wide.json");
    out << "{\"objects\": [\n";
    // About 50 bytes an object, so that 300,000 stay under the 16 MB a scene file may hold.
    for (int i = 0; i < objects; ++i) {
        out << (i ? ",\n" : "") << "{\"name\":\"o" << i << "\",\"tag\":\"t\",\"position\":[" << i % 100 << ",0,0]";
        if (i % 20 == 0) out << ",\"children\":[{\"name\":\"c\"}]";
        // The first object refers to the last, as a controller refers to what it drives.
        if (i == 0) out << ",\"components\":[{\"type\":\"Pointer\",\"target\":\"o" << objects - 1 << "\"}]";
        out << "}";
    }
    out << "\n]}\n";
    return dir;
}

void loadWideScene(benchmark::State& state) {
    const int objects = int(state.range(0));
    fs::path dir = writeWideScene(objects);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<host::World>(nullptr);
        world->setSceneSource(std::make_shared<host::SceneFiles>(dir.string()));
        state.ResumeTiming();
        world->loadSceneNow("Wide");
        state.PauseTiming();  // tearing the world down is not loading
        world.reset();
        state.ResumeTiming();
    }
    state.counters["per_object"] = benchmark::Counter(double(objects), benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
    fs::remove_all(dir);
}
BENCHMARK(loadWideScene)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    registerGameComponents();
    host::ComponentRegistry::global().add<Pointer>("Pointer");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
