// The `stackserve-autoplay` program: the autoplayer plays the Game scene headless, in free play
// or a career level, and prints what it achieved; with --balance it plays every career level of
// the career map for three players over several seeds and prints a table, for level designers.
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay_options.h"
#include "app/autoplayer.h"
#include "app/balance.h"
#include "app/career_levels.h"
#include "app/game_components.h"
#include "app/game_world.h"
#include "host/host.h"
#include "common/settings_keys.h"
#include "host/scene_files.h"
#ifdef STACKSERVE_HAS_PNG
#include "host/sdl/png_file.h"
#endif
#include "screens/career_level_setup.h"
#include "screens/shop_item_properties.h"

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

// What the map's levels before this one offered, as the map hands it over with the level (what
// is new there follows from it). A level off the map has no levels before it to compare with.
std::optional<new_things::EarlierOffer> offeredBeforeOnTheMap(const AutoplayOptions& o, const app::CareerLevel& level) {
    if (level.levelID < 1) return std::nullopt;
    return app::offeredBefore(app::readCareerLevels(o.contentDir), level.levelID);
}

// `shopItems`: how many of the shop's items (from the first) the player owns.
LevelRun playLevel(const AutoplayOptions& o, std::optional<app::CareerLevel> career, int shopItems = 0) {
    app::GameWorldSetup setup;
    setup.contentDir = o.contentDir;
    setup.dataDir = o.dataDir;
    setup.seed = o.seed;
    setup.fixedDelta = o.delta;
    setup.soundSamples = false;
    setup.picturePixels = false;  // it plays by pointer input and draws nothing
    std::unique_ptr<host::Recorder> recorder;
    if (!o.recordFile.empty()) recorder = std::make_unique<host::Recorder>(host::recordingFile(o.recordFile));
    setup.recorder = recorder.get();
    auto worldOwner = app::makeGameWorld(setup);
    host::World& world = *worldOwner;
    if (career)
        app::handOverCareerLevel(world.settings(), *career, offeredBeforeOnTheMap(o, *career));
    else
        app::handOverFreePlay(world.settings());

    // The guide is for a first-time player: the autoplayer has seen it, unless it is to follow it.
    if (!o.followGuide) world.settings().setInt(settings_keys::GuideSeen, 1);
    for (int item = 1; item <= shopItems; ++item) world.settings().setInt(settings_keys::shopItem(item), 1);
    // A dragging player lets go over where it took a thing when it gives up: that must not hold it.
    world.settings().setString(settings_keys::InputMode, o.taps ? "taps" : "drag");
    if (o.speed != 100) world.settings().setInt(settings_keys::GameSpeed, o.speed);
    LevelRun run;
    run.career = career;
    CountErrors errors(o.log);
    if (recorder)
        recorder->begin(world, {.contentDigest = host::contentDigest(o.contentDir), .seed = o.seed, .firstScene = "Game",
                                .recordedBy = "autoplayer"});
    world.loadSceneNow("Game");
    if (recorder) recorder->loaded();
    app::Autoplayer player(world);
    player.setRecorder(recorder.get());
    player.setThinkingTime(o.think);
    player.setFollowsGuide(o.followGuide);
    player.setPlaysByTaps(o.taps);
    double limit = o.seconds ? *o.seconds : career ? career->careerAvailableTime + 5.0 : 120.0;
    run.summary = player.play(limit);
    if (recorder) recorder->finish();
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
    if (s.guideStepsFollowed > 0) std::cout << "guide steps        " << s.guideStepsFollowed << " followed\n";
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

// The shop's items and prices, from its scene; none when it cannot be read.
std::vector<app::ShopOffer> readShopOffers(const std::string& contentDir) {
    std::vector<app::ShopOffer> offers;
    registerGameComponents();
    try {
        for (const host::SceneTableRow& item : host::readSceneTable(contentDir, "scenes/Shop.json", "ShopItemProperties", {"itemPrice"}))
            if (const int price = static_cast<const ShopItemProperties&>(*item.component).itemPrice; price > 0)
                offers.push_back({item.objectName, price});
    } catch (const host::SceneError&) {
    }
    return offers;
}

int runBalance(const AutoplayOptions& o) {
    const std::vector<app::CareerLevel> levels = app::readCareerLevels(o.contentDir);
    const std::vector<app::BalancePlayer> players = app::balancePlayers();
    std::vector<std::uint64_t> seeds;
    for (int s = 0; s < o.seeds; ++s) seeds.push_back(o.seed + std::uint64_t(s));
    auto playOne = [&o](const app::CareerLevel& level, const app::BalancePlayer& player, std::uint64_t seed) {
        AutoplayOptions one = o;
        one.think = player.think;
        one.speed = player.speed;
        one.seed = seed;
        one.log = false;
        const LevelRun run = playLevel(one, level, player.shopItems);
        app::BalanceResult r;
        r.won = run.summary.won;
        r.secondsLeft = run.summary.secondsLeft;
        r.stars = run.stars;
        r.money = run.summary.moneyMade;
        r.unhappy = run.summary.customersLeftUnhappy;
        r.errors = run.errorsLogged;
        return r;
    };
    const std::vector<app::BalanceResult> results = app::playBalance(levels, players, seeds, o.jobs, playOne);
    app::printBalanceTable(std::cout, levels, players, results);
    app::printCoinsPerPage(std::cout, levels, players, results, readShopOffers(o.contentDir));
#ifdef STACKSERVE_HAS_PNG
    const app::Picture plot = app::plotBalance(levels, players, results);
    host::writePng(o.plot, plot.width, plot.height, plot.rgba);
    std::cout << "plot: " << o.plot << " (per player top to bottom: spare seconds per level as a line, the fewest "
                 "stars as bars, dashed lines at 60 s and 30 s, a red foot where a seed lost)\n";
#else
    std::cout << "plot: not written (this build has no PNG writer)\n";
#endif
    return kExitOk;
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
    if (o.balance) return runBalance(o);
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
