// CPU time of drawing a busy level frame (see busy_level.h) at a low resolution, where filling
// pixels does not dominate: the game's renderer against a peer drawing the same quads in one
// batch (peers/one_batch.h). Both draw offscreen, finish and read the small picture back.
//
//   draw_bench CONTENT_DIR [google benchmark flags]
#include <benchmark/benchmark.h>

#include <vector>

#include "busy_level.h"
#include "host/sdl/draw_list.h"
#include "host/sdl/gl_renderer.h"
#include "host/sdl/offscreen_picture_writer.h"
#include "peers/one_batch.h"

namespace {

constexpr int kWidth = 320, kHeight = 180;

struct DrawScene {
    bench::BusyLevel level;
    host::OffscreenPictureWriter writer{bench::contentDir};
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kWidth * kHeight * 4);
    DrawScene() { writer.render(level.world, kWidth, kHeight); }  // context, target and textures made
    void readBack() {
        glFinish();
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
};

void drawBusyLevel(benchmark::State& state) {
    DrawScene scene;
    host::GlRenderer renderer(bench::contentDir);  // on the writer's context and target
    renderer.draw(scene.level.world, kWidth, kHeight);  // pictures uploaded before the timing starts
    scene.readBack();
    for (auto _ : state) {
        renderer.draw(scene.level.world, kWidth, kHeight);
        scene.readBack();
    }
    state.counters["quads"] = double(host::buildDrawList(scene.level.world, kWidth, kHeight, nullptr).items.size());
    state.counters["draw_calls"] = renderer.lastDrawCalls();
}
BENCHMARK(drawBusyLevel)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void drawBusyLevelPeer(benchmark::State& state) {
    DrawScene scene;
    host::DrawList list = host::buildDrawList(scene.level.world, kWidth, kHeight, nullptr);
    peers::OneBatch peer;
    peer.draw(list, kWidth, kHeight);  // the same first frame outside the timing as ours
    scene.readBack();
    for (auto _ : state) {
        peer.draw(list, kWidth, kHeight);
        scene.readBack();
    }
    state.counters["quads"] = double(list.items.size());
}
BENCHMARK(drawBusyLevelPeer)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
