// The `stackserve-autoplay` program: the autoplayer plays the Game scene headless, in free play
// or a career level, and prints what it achieved; with --balance it plays every career level of
// the career map once and prints one table row per level, for level designers.
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplayer.h"
#include "app/career_levels.h"
#include "app/game_components.h"
#include "app/numbers.h"
#include "app/options.h"
#include "host/host.h"
#include "host/scene_files.h"
#include "screens/career_level_setup.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBadInput = 2;

struct BadOption : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct AutoplayOptions {
    std::string contentDir = app::defaultContentDir();
    std::string dataDir;  // empty: the settings live in memory, the saved game stays untouched
    std::uint64_t seed = 1;
    std::optional<int> level;  // a career level of the map; none: free play (or a custom level)
    std::optional<int> goal, time, prize;
    std::optional<std::vector<int>> products;
    std::optional<bool> candy;
    std::optional<double> seconds;  // level time limit
    double delta = 0.02;
    double think = 0;  // seconds before each gesture
    bool balance = false;
    bool log = false;
    bool help = false;
};

const char* const kUsage =
    "usage: stackserve-autoplay [options]\n"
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
    "  --balance               play every career level once and print a table\n"
    "  --content DIR           the content folder (default " STACKSERVE_CONTENT_DIR ")\n"
    "  --data-dir DIR          use the settings store in DIR (default: settings in memory)\n"
    "  --seed N                seed of the random numbers (default 1)\n"
    "  --delta SECONDS         time per frame, above 0 and at most 10 (default 0.02)\n"
    "  --log                   also print the game's log (FRAME<TAB>LEVEL<TAB>MESSAGE)\n"
    "  --help                  this text\n";

// --- the command line ------------------------------------------------------------------------------

class Args {
public:
    explicit Args(std::vector<std::string> args) : args_(std::move(args)) {}
    bool done() const { return i_ >= args_.size(); }
    // The next option's name; a value after "=" is kept for value().
    std::string name() {
        std::string a = args_[i_++];
        inlineValue_.reset();
        if (a.rfind("--", 0) != 0) throw BadOption("unexpected argument '" + a + "'");
        if (auto eq = a.find('='); eq != std::string::npos) {
            inlineValue_ = a.substr(eq + 1);
            a = a.substr(0, eq);
        }
        return a;
    }
    std::string value(const std::string& option) {
        if (inlineValue_) return *std::exchange(inlineValue_, std::nullopt);
        if (done()) throw BadOption(option + " needs a value");
        return args_[i_++];
    }
    void noValue(const std::string& option) const {
        if (inlineValue_) throw BadOption(option + " takes no value");
    }

private:
    std::vector<std::string> args_;
    std::size_t i_ = 0;
    std::optional<std::string> inlineValue_;
};

long long wholeIn(const std::string& option, const std::string& text, long long lo, long long hi) {
    auto n = app::wholeNumber(text);
    if (!n || *n < lo || *n > hi)
        throw BadOption(option + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                        ", not '" + text + "'");
    return *n;
}

double positiveIn(const std::string& option, const std::string& text, double hi) {
    auto d = app::decimalNumber(text);
    if (!d || *d <= 0 || *d > hi)
        throw BadOption(option + " needs a number above 0 and at most " + host::formatFloat(float(hi)) + ", not '" +
                        text + "'");
    return *d;
}

std::vector<int> productList(const std::string& option, const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) out.push_back(int(wholeIn(option, item, 1, 1000)));
    if (out.empty()) throw BadOption(option + " needs product numbers like 1,2,3");
    return out;
}

AutoplayOptions parse(const std::vector<std::string>& argv) {
    AutoplayOptions o;
    bool freeplay = false;
    Args in(argv);
    while (!in.done()) {
        const std::string opt = in.name();
        if (opt == "--help") {
            in.noValue(opt);
            o.help = true;
        } else if (opt == "--freeplay") {
            in.noValue(opt);
            freeplay = true;
        } else if (opt == "--balance") {
            in.noValue(opt);
            o.balance = true;
        } else if (opt == "--log") {
            in.noValue(opt);
            o.log = true;
        } else if (opt == "--level") {
            o.level = int(wholeIn(opt, in.value(opt), 1, 100000));
        } else if (opt == "--goal") {
            o.goal = int(wholeIn(opt, in.value(opt), 0, 2147483647));
        } else if (opt == "--time") {
            o.time = int(wholeIn(opt, in.value(opt), 0, 1000000));
        } else if (opt == "--prize") {
            o.prize = int(wholeIn(opt, in.value(opt), 0, 2147483647));
        } else if (opt == "--products") {
            o.products = productList(opt, in.value(opt));
        } else if (opt == "--candy") {
            std::string v = in.value(opt);
            if (v != "yes" && v != "no") throw BadOption("--candy needs yes or no, not '" + v + "'");
            o.candy = v == "yes";
        } else if (opt == "--seconds") {
            o.seconds = positiveIn(opt, in.value(opt), 1e6);
        } else if (opt == "--think") {
            std::string v = in.value(opt);
            auto d = app::decimalNumber(v);
            if (!d || *d < 0 || *d > 60) throw BadOption("--think needs seconds from 0 to 60, not '" + v + "'");
            o.think = *d;
        } else if (opt == "--delta") {
            o.delta = positiveIn(opt, in.value(opt), 10);
        } else if (opt == "--content") {
            o.contentDir = in.value(opt);
        } else if (opt == "--data-dir") {
            o.dataDir = in.value(opt);
            if (o.dataDir.empty()) throw BadOption("--data-dir needs a folder");
        } else if (opt == "--seed") {
            std::string v = in.value(opt);
            auto n = app::wholeNumber(v);
            if (!n || *n < 0) throw BadOption("--seed needs a whole number from 0, not '" + v + "'");
            o.seed = std::uint64_t(*n);
        } else {
            throw BadOption("unknown option " + opt + " (see --help)");
        }
    }
    const bool custom = o.goal || o.time || o.products || o.prize || o.candy;
    if (freeplay && (o.level || custom)) throw BadOption("--freeplay does not go with --level, --goal, --time, --products, --prize or --candy");
    if (o.balance && (freeplay || o.level || custom))
        throw BadOption("--balance plays the career map's own levels: leave out --freeplay, --level and the level options");
    return o;
}

// --- one level --------------------------------------------------------------------------------------

struct LevelRun {
    std::optional<app::CareerLevel> career;  // none: free play
    app::PlaySummary summary;
    int errorsLogged = 0;
    int stars = 0;
};

class CountErrors {
public:
    explicit CountErrors(bool print) {
        handle_ = host::log::addSink([this, print](const host::LogEntry& e) {
            if (e.level == host::LogLevel::Error) ++errors;
            if (print) {
                std::string m = e.message;
                for (std::size_t p; (p = m.find('\n')) != std::string::npos;) m.replace(p, 1, "\\n");
                std::cout << e.frame << '\t' << host::logLevelName(e.level) << '\t' << m << '\n';
            }
        });
    }
    ~CountErrors() { host::log::removeSink(handle_); }
    CountErrors(const CountErrors&) = delete;
    CountErrors& operator=(const CountErrors&) = delete;
    int errors = 0;

private:
    int handle_;
};

LevelRun playLevel(const AutoplayOptions& o, std::optional<app::CareerLevel> career) {
    host::WorldConfig config;
    config.seed = o.seed;
    config.app = {host::buildVersion(), host::desktopDeviceModel()};
    auto store = o.dataDir.empty() ? host::makeMemorySettingsStore() : host::openSettingsStore(o.dataDir);
    host::World world(std::move(store), config);
    world.setFixedDelta(o.delta);
    world.setSceneSource(std::make_shared<host::SceneFiles>(o.contentDir));
    if (career)
        app::handOverCareerLevel(world.settings(), *career);
    else
        app::handOverFreePlay(world.settings());

    LevelRun run;
    run.career = career;
    CountErrors errors(o.log);
    world.loadSceneNow("Game");
    app::Autoplayer player(world);
    player.setThinkingTime(o.think);
    double limit = o.seconds ? *o.seconds : career ? career->careerAvailableTime + 5.0 : 120.0;
    run.summary = player.play(limit);
    run.errorsLogged = errors.errors;
    if (career && run.summary.won)
        run.stars = CareerLevelSetup::starIndexFor(float(career->careerAvailableTime) - float(run.summary.secondsPlayed));
    return run;
}

std::string productsText(const std::vector<int>& products) {
    std::string out;
    for (int p : products) out += (out.empty() ? "" : ",") + std::to_string(p);
    return out.empty() ? "none" : out;
}

void printSummary(const LevelRun& r) {
    const app::PlaySummary& s = r.summary;
    std::cout << std::fixed << std::setprecision(1);
    if (r.career)
        std::cout << "level              career " << r.career->levelID << " (goal " << r.career->careerGoalBallance << ", "
                  << r.career->careerAvailableTime << " s, products " << productsText(r.career->availableProducts)
                  << ", candy " << (r.career->canUseCandy ? "yes" : "no") << ")\n";
    else
        std::cout << "level              free play\n";
    std::cout << "customers served   " << s.customersServed << "\n"
              << "left unhappy       " << s.customersLeftUnhappy << "\n"
              << "money made         " << s.moneyMade << "\n"
              << "candies given      " << s.candiesGiven << "\n"
              << "thrown away        " << s.platesThrownAway << " plates, " << s.burntThrownAway << " burnt\n";
    if (!r.career)
        std::cout << "result             played to the time limit\n";
    else if (s.won)
        std::cout << "result             won with " << s.secondsLeft << " s left (" << r.stars << " stars)\n";
    else if (s.levelEnded)
        std::cout << "result             lost (time ran out)\n";
    else
        std::cout << "result             not decided (stopped by --seconds)\n";
    std::cout << "time taken         " << s.secondsPlayed << " s\n"
              << "errors logged      " << r.errorsLogged << "\n";
}

void printBalanceTable(const std::vector<LevelRun>& runs) {
    std::cout << std::left << std::setw(7) << "level" << std::right << std::setw(7) << "goal" << std::setw(6) << "time"
              << std::setw(8) << "money" << std::setw(6) << "won" << std::setw(7) << "left" << std::setw(7) << "stars"
              << std::setw(8) << "served" << std::setw(9) << "unhappy" << std::setw(8) << "errors" << "\n";
    for (const LevelRun& r : runs) {
        const app::PlaySummary& s = r.summary;
        std::cout << std::left << std::setw(7) << r.career->levelID << std::right << std::setw(7)
                  << r.career->careerGoalBallance << std::setw(6) << r.career->careerAvailableTime << std::setw(8)
                  << s.moneyMade << std::setw(6) << (s.won ? "yes" : "no") << std::setw(7)
                  << (s.won ? std::to_string(s.secondsLeft) : "-") << std::setw(7) << r.stars << std::setw(8)
                  << s.customersServed << std::setw(9) << s.customersLeftUnhappy << std::setw(8) << r.errorsLogged
                  << "\n";
    }
}

// The level the options ask for: one of the map, maybe with changes, or a custom one.
std::optional<app::CareerLevel> chosenLevel(const AutoplayOptions& o) {
    const bool custom = o.goal || o.time || o.products || o.prize || o.candy;
    if (!o.level && !custom) return std::nullopt;
    app::CareerLevel level;
    if (o.level) {
        level = app::careerLevelNumbered(app::readCareerLevels(o.contentDir), *o.level);
    } else {
        level.levelID = 0;  // off the map: winning it moves no career progress
        level.careerGoalBallance = 1500;
        level.careerAvailableTime = 300;
        level.canUseCandy = true;
        level.availableProducts = {1};
    }
    if (o.goal) level.careerGoalBallance = *o.goal;
    if (o.time) level.careerAvailableTime = *o.time;
    if (o.prize) level.levelPrize = *o.prize;
    if (o.products) level.availableProducts = *o.products;
    if (o.candy) level.canUseCandy = *o.candy;
    return level;
}

int run(const AutoplayOptions& o) {
    registerGameComponents();
    if (o.balance) {
        std::vector<LevelRun> runs;
        for (const app::CareerLevel& level : app::readCareerLevels(o.contentDir)) runs.push_back(playLevel(o, level));
        printBalanceTable(runs);
        return kExitOk;
    }
    printSummary(playLevel(o, chosenLevel(o)));
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    AutoplayOptions options;
    try {
        options = parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const BadOption& e) {
        std::cerr << "stackserve-autoplay: " << e.what() << '\n';
        return kExitBadInput;
    }
    if (options.help) {
        std::cout << kUsage;
        return kExitOk;
    }
    try {
        return run(options);
    } catch (const app::CareerLevelsError& e) {
        std::cerr << "stackserve-autoplay: " << e.what() << '\n';
    } catch (const host::SceneError& e) {
        std::cerr << "stackserve-autoplay: " << e.what() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "stackserve-autoplay: " << e.what() << '\n';
    }
    return kExitBadInput;
}
