// A busy level for the benchmarks: the Game scene as a career level, played by the autoplayer
// for a minute so that customers wait, items cook and bubbles show.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/autoplayer.h"
#include "app/career_levels.h"
#include "app/game_components.h"
#include "host/host.h"
#include "host/scene_files.h"

namespace bench {

inline std::string contentDir = "content";

// The benches' main: an optional first argument names the content folder, the rest go to
// Google Benchmark.
inline int runBenchmarks(int argc, char** argv) {
    if (argc > 1 && argv[1][0] != '-') {
        contentDir = argv[1];
        --argc;
        ++argv;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

struct BusyLevel {
    BusyLevel() {
        registerGameComponents();
        world.setSceneSource(std::make_shared<host::SceneFiles>(contentDir));
        // The map's last level, with every product it offers, never won: it stays busy.
        app::CareerLevel level = app::readCareerLevels(contentDir).back();
        level.levelID = 0;
        level.careerGoalBallance = 1000000;
        level.careerAvailableTime = 100000;
        app::handOverCareerLevel(world.settings(), level);
        world.loadSceneNow("Game");
        player = std::make_unique<app::Autoplayer>(world);
        for (int i = 0; i < 60 * 50; ++i) player->playFrame();  // a minute of play
    }
    host::World world{nullptr};
    std::unique_ptr<app::Autoplayer> player;
};

}  // namespace bench
