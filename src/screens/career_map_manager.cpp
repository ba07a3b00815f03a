#include "screens/career_map_manager.h"

#include <string>

#include "common/player_preferences.h"
#include "common/scene_names.h"
#include "common/settings_keys.h"
#include "common/stored_values.h"
#include "customers/restaurant_menu.h"
#include "platform_bridge/platform_component.h"
#include "screens/career_hand_over.h"
#include "screens/career_level_setup.h"
#include "screens/screen_taps.h"

void CareerMapManager::describe(host::Fields<CareerMapManager>& f) {
    f.state("currentHolderIndex", &CareerMapManager::currentHolderIndex);
    f.field("totalButtonHolders", &CareerMapManager::totalButtonHolders);
    f.field("masterHolder", &CareerMapManager::masterHolder);
    f.state("masterHolderX", &CareerMapManager::masterHolderX);
    f.field("transitionAmount", &CareerMapManager::transitionAmount);
    f.classWideState("userLevelAdvance", &CareerMapManager::userLevelAdvance);
    f.field("menuTap", &CareerMapManager::menuTap);
    f.state("canTap", &CareerMapManager::canTap);
    f.field("buttonAnimationSpeed", &CareerMapManager::buttonAnimationSpeed);
    f.field("menu", &CareerMapManager::menu);
    f.state("hitInfo", &CareerMapManager::hitInfo);
    f.state("ray", &CareerMapManager::ray);
}

// Runs before any level button sets itself up (those wait for the first frame), so every button
// sees the fresh progress.
void CareerMapManager::onCreate() {
    player_preferences::apply(world());  // also when the map is the first screen of a run
    canTap = true;
    host::SettingsStore& settings = world().settings();
    userLevelAdvance = settings.hasKey(settings_keys::UserLevelAdvance) ? stored_values::careerLevelsWon(settings) : 0;
    PlatformComponent::Instance(world()).ShowBanner();
}

void CareerMapManager::onStart() {
    world().screen().sleepTimeout = host::Screen::Sleep::NeverSleep;
    showWhatIsNew();
    // Pages hold levels 1-8, 9-16 and 17-24: bring the next level to play into view. With all
    // 24 won the map opens on the first page again.
    if (userLevelAdvance >= 8 && userLevelAdvance <= 15) {
        currentHolderIndex = 2;
        startTask(startHolderTransition(1, 10, transitionAmount), "startHolderTransition");
    } else if (userLevelAdvance >= 16 && userLevelAdvance <= 23) {
        currentHolderIndex = 3;
        startTask(startHolderTransition(1, 10, 2 * transitionAmount), "startHolderTransition");
    }
}

void CareerMapManager::onDisable() {
    PlatformComponent::Instance(world()).CloseAd(AdsType::AT_Banner_Bottom);
}

host::Task CareerMapManager::tapManager() {
    host::Object* hit = tappedObject();
    if (!hit) co_return;
    host::log::debug(hit->name());
    host::ObjectRef tapped = hit->ref();  // the hit itself is good for this step only

    if (hit->compareTag(tags::levelSelectionItem)) {
        canTap = false;  // for good: the level scene follows
        pressButton(*hit, menuTap);
        storeLevelChoice(hit->require<CareerLevelSetup>());
        co_await host::seconds(0.25);
        world().loadScene(scenes::game);
    }

    const std::string& name = tapped->name();
    if (name == names::arrowNext) {
        turnPage(*tapped, 1);
    } else if (name == names::arrowPrev) {
        turnPage(*tapped, -1);
    }
}

void CareerMapManager::storeLevelChoice(const CareerLevelSetup& level) {
    handOverCareerLevel(world().settings(), level.level(), offeredBefore(levels(), level.levelID));
}

// The first level shows nothing: its guide introduces everything there. A level's mark is the
// first of what it brings: a new product (which carries its new ingredients), else the candy jar.
void CareerMapManager::showWhatIsNew() {
    const RestaurantMenu* restaurant = menu ? menu->get<RestaurantMenu>() : nullptr;
    if (!restaurant) return;
    const new_things::Recipes recipes = restaurant->recipes();
    std::vector<new_things::LevelOffer> offers;
    for (const CareerLevelValues& level : levels()) offers.push_back(offerOf(level));
    for (host::Object* button : world().findAllWithTag(tags::levelSelectionItem)) {
        CareerLevelSetup* level = button->get<CareerLevelSetup>();
        if (!level) continue;
        const new_things::NewThings fresh = new_things::newAtLevel(offers, level->levelID, recipes);
        const std::vector<RestaurantMenu::Shown> shown = fresh.announced() ? restaurant->shown(fresh) : std::vector<RestaurantMenu::Shown>{};
        level->showNewThing(shown.empty() ? nullptr : shown.front().picture);
    }
}

std::vector<CareerLevelValues> CareerMapManager::levels() const {
    std::vector<CareerLevelValues> all;
    for (host::Object* button : world().findAllWithTag(tags::levelSelectionItem))
        if (const CareerLevelSetup* level = button->get<CareerLevelSetup>()) all.push_back(level->level());
    return all;
}

void CareerMapManager::turnPage(host::Object& arrow, int dir) {
    const bool atEnd = dir > 0 ? currentHolderIndex >= totalButtonHolders : currentHolderIndex < 2;
    if (atEnd) return;
    pressButton(arrow, menuTap);
    canTap = false;  // until the slide has ended
    currentHolderIndex += dir;
    startTask(startHolderTransition(dir, 2.5f, transitionAmount), "startHolderTransition");
}

host::Task CareerMapManager::startHolderTransition(int dir, float speed, float amount) {
    // The rest position is read at every step: the start-page slide leaves taps on, so an arrow
    // slide may overlap it, and each slide then carries on from where the other left the rest.
    float t = 0;
    do {
        t += world().time().deltaTime() * speed;
        host::Vec3 p = masterHolder->position();
        float x = host::smoothStep(masterHolderX, masterHolderX - amount * float(dir), t);
        masterHolder->setPosition({x, p.y, p.z});
        co_await host::nextFrame();
    } while (t < 1);
    masterHolderX -= amount * float(dir);
    canTap = true;
}
