// The command line of the `stackserve-autoplay` program (its --help lists every option).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/arg_reader.h"

namespace app {

struct AutoplayOptions {
    std::string contentDir;    // always set by parseAutoplayOptions
    std::string dataDir;       // empty: the settings live in memory, the saved game stays untouched
    std::uint64_t seed = 1;
    std::optional<int> level;  // a career level of the map; none: free play (or a custom level)
    std::optional<int> goal, time, prize;
    std::optional<std::vector<int>> products;
    std::optional<bool> candy;
    std::optional<double> seconds;  // level time limit
    double delta = 0.02;
    double think = 0;  // seconds before each gesture
    bool taps = false;  // --input taps: every gesture is two taps, the level takes taps only
    int speed = 100;    // --speed: the game speed, percent
    bool balance = false;
    int seeds = 3;                      // --balance: seeds per level and player
    int jobs = 6;                       // --balance: worker processes
    std::string plot = "balance.png";   // --balance: the plot's PNG file
    bool followGuide = false;           // play the first-level guide by its hints
    bool log = false;
    std::string recordFile;             // --record: the level's recording
    bool help = false;

    // A level of the options' own (--goal and the rest), on or off the map.
    bool customLevel() const { return goal || time || products || prize || candy; }
};

// Reads the arguments after the program name. Throws OptionsError (nothing else, whatever the
// arguments).
AutoplayOptions parseAutoplayOptions(const std::vector<std::string>& args);

// The text printed for --help.
std::string autoplayUsage();

}  // namespace app
