/*
 * Turns the autoplayer's command line into one AutoplayOptions and holds the help text that
 * describes it. Each option is checked by itself as it is read, and the finished set is then
 * checked for combinations that contradict each other, so conflicts are found in whatever order
 * the options came. A bad value, an unknown name or a conflict ends in an OptionsError, which main
 * prints before it exits with the bad-input code.
 */
#include "app/autoplay_options.h"

#include <sstream>

#include "app/options.h"

namespace app {

// The defaults and ranges are written out by hand, except the content folder: a change to an
// initializer in AutoplayOptions or to a bound in parseAutoplayOptions needs the same change here.
std::string autoplayUsage() {
    return "usage: stackserve-autoplay [options]\n"
           "  plays the Game scene headless the way a person would, through pointer input only,\n"
           "  and prints customers served, customers left unhappy, money made, the result and the time\n"
           "\n"
           "  --freeplay              play free play (the default)\n"
           "  --level N               play career level N of content/scenes/LevelSelection.json\n"
           "  --goal MONEY            career goal (overrides the level's; alone: a custom level 0)\n"
           "  --time SECONDS          career time limit (the same)\n"
           "  --products 1,2,...      the products customers may order (the same)\n"
           "  --prize COINS           the prize of a win (the same)\n"
           "  --candy yes|no          whether candy is allowed (the same)\n"
           "  --seconds S             stop after S seconds of level time (default: the level's time\n"
           "                          and 5 s more in a career level, 120 in free play)\n"
           "  --think SECONDS         think this long before each gesture: a slower player (default 0)\n"
           "  --input drag|taps       move things by dragging (default) or by two taps only\n"
           "  --speed 100|75|50       the game speed in percent: the level's world runs slower (default 100)\n"
           "  --balance               play every career level for a fast, an average and a slow player\n"
           "                          (0, 2 and 2.5 s of thought before each gesture) and the average one\n"
           "                          owning the shop's items, over several seeds;\n"
           "                          print a table and the coins per page, and write a PNG plot\n"
           "  --seeds N               --balance: seeds per level and player, 1 to 50 (default 3)\n"
           "  --jobs N                --balance: worker processes, 1 to 64 (default 6)\n"
           "  --plot FILE             --balance: the plot's PNG file (default balance.png)\n"
           "  --follow-guide          play the first-level guide (free play, career level 1) first,\n"
           "                          doing only what its hints say (without it the guide counts as seen)\n"
           "  --content DIR           the content folder (default " + defaultContentDir() + ")\n"
           "  --data-dir DIR          use the settings store in DIR (default: settings in memory)\n"
           "  --seed N                seed of the random numbers (default 1)\n"
           "  --delta SECONDS         time per frame, 0.0001 to 10 (default 0.02)\n"
           "  --log                   also print the game's log (FRAME<TAB>LEVEL<TAB>MESSAGE)\n"
           "  --record FILE           record the level as played, to replay with stackserve --replay\n"
           "  --help                  this text\n";
}

namespace {

// Splits at commas, so "1,2,3" gives {1, 2, 3}; order and duplicates are kept. A comma at the very
// end adds no item, because getline finds nothing after it.
std::vector<int> productList(const std::string& option, const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) out.push_back(int(wholeOption(option, item, 1, 1000)));
    // Only an empty text gets here with no items; a lone comma already yields one empty item for
    // wholeOption to judge.
    if (out.empty()) throw OptionsError(option + ": expected product numbers like 1,2,3");
    return out;
}

}  // namespace

// Starts from the struct's defaults and overwrites them option by option, so a repeated option
// keeps its last value. Two local flags remember what the result cannot show, for the checks at
// the end.
AutoplayOptions parseAutoplayOptions(const std::vector<std::string>& args) {
    AutoplayOptions o;
    o.contentDir = defaultContentDir();
    // Not part of the result: free play is what remains when no level is chosen, so this serves
    // only to detect a conflict.
    bool freeplay = false;
    // Needed because these options have defaults: "--seeds 3" leaves the same value as not giving
    // it at all.
    bool balanceOnly = false;
    ArgReader in(args);
    while (!in.done()) {
        const std::string opt = in.name();
        if (opt == "--help") {
            in.noValue(opt);
            // Reading goes on after this, so a later bad option still wins over the help text.
            o.help = true;
        } else if (opt == "--freeplay") {
            in.noValue(opt);
            freeplay = true;
        } else if (opt == "--balance") {
            in.noValue(opt);
            o.balance = true;
        } else if (opt == "--follow-guide") {
            in.noValue(opt);
            o.followGuide = true;
        } else if (opt == "--seeds") {
            // The seeds count up from --seed: with --seed 10 and --seeds 3, runBalance plays 10,
            // 11 and 12.
            o.seeds = int(wholeOption(opt, in.value(opt), 1, 50));
            balanceOnly = true;
        } else if (opt == "--jobs") {
            o.jobs = int(wholeOption(opt, in.value(opt), 1, 64));
            balanceOnly = true;
        } else if (opt == "--plot") {
            o.plot = in.nonEmptyValue(opt);
            balanceOnly = true;
        } else if (opt == "--record") {
            o.recordFile = in.nonEmptyValue(opt);
        } else if (opt == "--log") {
            in.noValue(opt);
            o.log = true;
        } else if (opt == "--level") {
            // The range only bounds the number; chosenLevel looks it up in the map later.
            o.level = int(wholeOption(opt, in.value(opt), 1, 100000));
        } else if (opt == "--goal") {
            // The upper bound is the largest 32-bit int, so the cast loses nothing. A goal of 0
            // still counts as given, since customLevel() tests presence, not value.
            o.goal = int(wholeOption(opt, in.value(opt), 0, 2147483647));
        } else if (opt == "--time") {
            o.time = int(wholeOption(opt, in.value(opt), 0, 1000000));
        } else if (opt == "--prize") {
            o.prize = int(wholeOption(opt, in.value(opt), 0, 2147483647));
        } else if (opt == "--products") {
            o.products = productList(opt, in.value(opt));
        } else if (opt == "--candy") {
            std::string v = in.value(opt);
            if (v != "yes" && v != "no") throw OptionsError("--candy: expected yes or no, got '" + v + "'");
            // "no" also sets the optional, so "--candy no" alone asks for a custom level.
            o.candy = v == "yes";
        } else if (opt == "--seconds") {
            o.seconds = secondsOption(opt, in.value(opt), 0.001, 1e6);
        } else if (opt == "--input") {
            std::string v = in.value(opt);
            if (v != "drag" && v != "taps") throw OptionsError("--input: expected drag or taps, got '" + v + "'");
            o.taps = v == "taps";
        } else if (opt == "--speed") {
            std::string v = in.value(opt);
            if (v != "100" && v != "75" && v != "50") throw OptionsError("--speed: expected 100, 75 or 50, got '" + v + "'");
            // The exact comparison above leaves only three texts, so stoi cannot throw here.
            o.speed = std::stoi(v);
        } else if (opt == "--think") {
            o.think = secondsOption(opt, in.value(opt), 0, 60);
        } else if (opt == "--delta") {
            o.delta = deltaOption(in.value(opt));
        } else if (opt == "--content") {
            o.contentDir = in.nonEmptyValue(opt);
        } else if (opt == "--data-dir") {
            // An empty folder name means settings in memory, so an empty value must not pass as a
            // folder.
            o.dataDir = in.nonEmptyValue(opt);
        } else if (opt == "--seed") {
            o.seed = seedOption(opt, in.value(opt));
        } else {
            throw OptionsError("unknown option " + opt + " (see --help)");
        }
    }
    // These checks wait until the loop is over, because either side of a conflict may come first.
    if (freeplay && (o.level || o.customLevel()))
        throw OptionsError("--freeplay does not go with --level, --goal, --time, --products, --prize or --candy");
    // Each balance run would otherwise open a recorder on the same file name.
    if (o.balance && !o.recordFile.empty()) throw OptionsError("--record records one level: leave out --balance");
    if (balanceOnly && !o.balance) throw OptionsError("--seeds, --jobs and --plot go with --balance");
    // Its worker processes play at once: one settings file would be written by all of them.
    if (o.balance && !o.dataDir.empty()) throw OptionsError("--balance keeps its settings in memory: leave out --data-dir");
    // --seconds, --input and --delta stay allowed and reach every run; --think and --speed are
    // accepted too, but each balance player's own values replace them.
    if (o.balance && (freeplay || o.level || o.customLevel()))
        throw OptionsError("--balance plays the career map's own levels: leave out --freeplay, --level and the level options");
    return o;
}

}  // namespace app
