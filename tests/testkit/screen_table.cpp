/*
 * Holds the screens as fixed data and brings them up in a running test world. The table is built
 * once, on first use, and lookups by name hand out references into it. Opening a screen replays
 * its taps through the world's pointer input, so each tap passes through the same frames as a
 * player's touch.
 */
#include "testkit/screen_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "testkit/test_world.h"

namespace testkit {

namespace {

using K = ObjectKind;

// The settings panel, the same over the menu and over the pause panel.
std::vector<ScreenObject> settingsRows() {
    std::vector<ScreenObject> rows;
    // Each entry becomes a full path, for example "SettingsPanel/Panel/Btn-Music".
    for (const char* row : {"Btn-Music", "Btn-Sound", "Btn-Language", "Btn-Input", "Btn-Speed", "Btn-Motion", "Btn-Close"})
        rows.push_back({std::string("SettingsPanel/Panel/") + row, K::Button});
    return rows;
}

std::vector<Screen> makeTable() {
    // Order within an opening matters: the settings button lies inside the pause panel, so
    // PauseBtn has to be tapped first.
    return {
        {"Menu", "Menu", {},
         {{"Button-01", K::Button}, {"Button-02", K::Button}, {"Button-03", K::Button}, {"Button-04", K::Button},
          {"PlayerMoney", K::Button}, {"Btn-Settings", K::Button}, {"GuideBtn", K::Button}}},
        {"LevelSelection", "LevelSelection", {},
         // A new player's map: the first level open, the others locked (they take no taps).
         {{"ArrowNext", K::Button}, {"ArrowPrev", K::Button}, {"BackButton", K::Button}, {"Pages/Page-1/Level-1", K::Button}}},
        {"Shop", "Shop", {},
         {{"shopItem-1", K::Button}, {"shopItem-2", K::Button}, {"shopItem-3", K::Button}, {"PlayerMoney", K::Button},
          {"BackButton", K::Button}}},
        {"BuyCoinPack", "BuyCoinPack", {},
         {{"coinPack-1", K::Button}, {"coinPack-2", K::Button}, {"coinPack-3", K::Button}, {"BackButton", K::Button}}},
        {"Game", "Game", {},
         {{"PauseBtn", K::Button}, {"BunBottomSource", K::Source}, {"PattySource", K::Source}, {"CheeseSource", K::Source},
          {"LettuceSource", K::Source}, {"TomatoSource", K::Source}, {"BunTopSource", K::Source}, {"ColaSource", K::Source},
          {"CoffeeSource", K::Source}, {"CandyJar", K::Source}, {"ServingPlate", K::DropTarget}, {"TrashBin", K::DropTarget},
          {"CoffeeMaker", K::Machine}, {"HUD/MoneyBG", K::Display}, {"HUD/TimeBG", K::Display}}},
        {"Pause panel", "Game", {"PauseBtn"},
         {{"PausePanel/Btn-Resume", K::Button}, {"PausePanel/Btn-Restart", K::Button}, {"PausePanel/Btn-Menu", K::Button},
          {"PausePanel/Btn-Settings", K::Button}}},
        {"Settings from the menu", "Menu", {"Btn-Settings"}, settingsRows()},
        {"Settings from the pause panel", "Game", {"PauseBtn", "PausePanel/Btn-Settings"}, settingsRows()},
    };
}

}  // namespace

bool takesPointer(ObjectKind kind) { return kind == K::Button || kind == K::Source || kind == K::DropTarget; }

std::vector<std::string> Screen::pointerTargets() const {
    std::vector<std::string> out;
    for (const ScreenObject& o : objects)
        if (takesPointer(o.kind)) out.push_back(o.name);
    return out;
}

const std::vector<Screen>& screenTable() {
    // The static lives until the program ends, so references to its entries can be kept across
    // tests.
    static const std::vector<Screen> table = makeTable();
    return table;
}

const Screen& screenNamed(const std::string& name) {
    for (const Screen& s : screenTable())
        if (s.name == name) return s;
    ADD_FAILURE() << "no screen '" << name << "' in the screen table";
    // ADD_FAILURE only records the failure; the throw is needed because there is no entry to
    // return a reference to.
    throw std::out_of_range("no screen '" + name + "' in the screen table");
}

void openScreen(TestWorld& w, const Screen& screen) {
    w.loadScene(screen.scene);
    w.frame();
    // This comes before the opening taps, which expect the card to be gone; scenes without one
    // skip it.
    if (w->find("GoalCard")) w.tapOn("GoalCard/CardBG");
    for (const std::string& tap : screen.opening) w.tapOn(tap);
}

}  // namespace testkit
