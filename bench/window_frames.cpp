// CPU per shown frame of a busy level (see busy_level.h) in a real window: the game's frame
// (step, draw, swap) against a bare SDL2 + GL program that draws the same quads in one batch
// (peers/one_batch.h) and swaps. Vsync off, so that the swap shows each frame's cost, not the
// display's rate. Prints "cpu per frame us N" over the frames after a short warm-up.
//
//   window_frames CONTENT_DIR game|peer [FRAMES]
#include <SDL.h>
#include <time.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "busy_level.h"
#include "host/sdl/draw_list.h"
#include "host/sdl/gl_renderer.h"
#include "peers/one_batch.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kWarmUp = 20;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[2], "game") != 0 && std::strcmp(argv[2], "peer") != 0)) {
        std::cerr << "usage: window_frames CONTENT_DIR game|peer [FRAMES]\n";
        return 2;
    }
    bench::contentDir = argv[1];
    bool game = std::strcmp(argv[2], "game") == 0;
    int frames = argc > 3 ? std::atoi(argv[3]) : 300;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "no video: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("window_frames", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::cerr << "no GL window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    int status = 0;
    {
        bench::BusyLevel level;
        std::unique_ptr<host::GlRenderer> renderer;
        std::unique_ptr<peers::OneBatch> peer;
        host::DrawList list;
        if (game) {
            renderer = std::make_unique<host::GlRenderer>(bench::contentDir);
        } else {
            peer = std::make_unique<peers::OneBatch>();
            list = host::buildDrawList(level.world, kWidth, kHeight, nullptr);
        }
        double start = 0;
        for (int i = 0; i < kWarmUp + frames; ++i) {
            if (i == kWarmUp) start = processCpuSeconds();
            for (SDL_Event e; SDL_PollEvent(&e);) {
            }
            if (game) {
                level.world.step();
                renderer->draw(level.world, kWidth, kHeight);
            } else {
                peer->draw(list, kWidth, kHeight);
            }
            SDL_GL_SwapWindow(window);
        }
        double took = processCpuSeconds() - start;
        std::cout << "cpu per frame us " << took / frames * 1e6 << std::endl;
        if (game) std::cout << "draw calls " << renderer->lastDrawCalls() << std::endl;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
