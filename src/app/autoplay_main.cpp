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

#include "app/autoplay_options.h"
#include "app/autoplayer.h"
#include "app/career_levels.h"
#include "app/game_world.h"
#include "host/host.h"
#include "host/scene_files.h"
#include "screens/career_level_setup.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBadInput = 2;

using app::AutoplayOptions;

// --- one level --------------------------------------------------------------------------------------

struct LevelRun {
    std::optional<app::CareerLevel> career;  // none: free play
    app::PlaySummary summary;
    int errorsLogged = 0;
    int stars = 0;
};

// Counts every error; with --log prints the log too, repeats folded.
class CountErrors {
public:
    explicit CountErrors(bool print)
        : fold_([](const host::LogEntry& e) {
              std::string m = e.message;
              for (std::size_t p; (p = m.find('\n')) != std::string::npos;) m.replace(p, 1, "\\n");
              std::cout << e.frame << '\t' << host::logLevelName(e.level) << '\t' << m << '\n';
          }) {
        handle_ = host::log::addSink([this, print](const host::LogEntry& e) {
            if (e.level == host::LogLevel::Error) ++errors;
            if (print) fold_.write(e);
        });
    }
    ~CountErrors() {
        host::log::removeSink(handle_);
        fold_.flush();
    }
    CountErrors(const CountErrors&) = delete;
    CountErrors& operator=(const CountErrors&) = delete;
    int errors = 0;

private:
    host::log::RepeatFolder fold_;
    int handle_;
};

LevelRun playLevel(const AutoplayOptions& o, std::optional<app::CareerLevel> career) {
    app::GameWorldSetup setup;
    setup.contentDir = o.contentDir;
    setup.dataDir = o.dataDir;
    setup.seed = o.seed;
    setup.fixedDelta = o.delta;
    auto worldOwner = app::makeGameWorld(setup);
    host::World& world = *worldOwner;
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
    if (!o.level && !o.customLevel()) return std::nullopt;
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
        options = app::parseAutoplayOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const app::OptionsError& e) {
        std::cerr << "stackserve-autoplay: " << e.what() << '\n';
        return kExitBadInput;
    }
    if (options.help) {
        std::cout << app::autoplayUsage();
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
