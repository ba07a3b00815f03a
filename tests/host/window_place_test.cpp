// Where the desktop window opens: the first start's size from the display, the stored place
// when it can still be reached, and what a damaged stored place falls back to.
#include "host/window_place.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace host {
// Runs the rules for opening the desktop window on plain rectangles and a memory store, with no
// real window or display. A stored place is written and read back through the store; a damaged or
// partial one reads as none, and placeToOpen answers none with the place firstWindowPlace gives.
// These printers sit in the types' own namespace because GoogleTest finds them there by argument
// lookup.
void PrintTo(const PixelRect& r, std::ostream* os) { *os << r.width << "x" << r.height << " at " << r.x << "," << r.y; }
void PrintTo(const WindowPlace& p, std::ostream* os) {
    PrintTo(p.windowed, os);
    *os << (p.fullscreen ? " fullscreen" : "");
}
}  // namespace host

namespace {

using host::PixelRect;
using host::WindowPlace;

TEST(WindowPlace, AFirstStartOpensAtTheLargest16By9In85PercentOfTheUsableAreaCentred) {
    struct Case {
        const char* display;
        PixelRect usable;
        PixelRect expected;
    };
    // For 1280x680, 85 percent is 1088x578. At 16:9 a height of 578 allows a width of 1027, which
    // gives a height of 577, fractions dropped; centring gives (1280 - 1027) / 2 = 126 and (680 -
    // 577) / 2 = 51. A display's own origin is added, as in 1920 + 96 = 2016. The 64x64 minimum
    // overrides both shape and area, so the origin can go negative.
    const Case cases[] = {
        {"full HD", {0, 0, 1920, 1080}, {144, 81, 1632, 918}},
        {"4:3, height decides", {0, 0, 1024, 768}, {77, 139, 870, 489}},
        {"task bar below", {0, 0, 1280, 680}, {126, 51, 1027, 577}},
        {"second display to the right", {1920, 0, 1280, 1024}, {2016, 206, 1088, 612}},
        {"portrait, width decides", {0, 0, 768, 1366}, {58, 500, 652, 366}},
        {"tiny: never under the smallest window", {0, 0, 60, 40}, {-2, -12, 64, 64}},
    };
    for (const Case& c : cases) EXPECT_EQ(host::firstWindowPlace(c.usable), c.expected) << c.display;
}

TEST(WindowPlace, TheStoredPlaceIsKeptWhileItCanBeReachedElseTheFirstStartRuleChooses) {
    const std::vector<PixelRect> twoDisplays{{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    const std::vector<PixelRect> laptopOnly{{0, 0, 1366, 728}};
    // The fallback is taken from the rule itself, so this test checks only which place is chosen;
    // the sizes are checked above.
    const PixelRect firstOnLaptop = host::firstWindowPlace(laptopOnly.front());
    struct Case {
        const char* what;
        std::optional<WindowPlace> stored;
        std::vector<PixelRect> displays;
        WindowPlace expected;
    };
    // On the 1366 wide laptop a window at x 1200 still shows 166 pixels and is kept, while one at
    // 1300 shows 66 and is not. The fullscreen flag survives even when the rectangle is replaced.
    const Case cases[] = {
        {"nothing stored", std::nullopt, laptopOnly, {firstOnLaptop, false}},
        {"on the display", WindowPlace{{100, 80, 800, 450}, false}, laptopOnly, {{100, 80, 800, 450}, false}},
        {"fullscreen kept", WindowPlace{{100, 80, 800, 450}, true}, laptopOnly, {{100, 80, 800, 450}, true}},
        {"on the second display", WindowPlace{{2000, 100, 1000, 562}, false}, twoDisplays, {{2000, 100, 1000, 562}, false}},
        {"second display unplugged", WindowPlace{{2000, 100, 1000, 562}, true}, laptopOnly, {firstOnLaptop, true}},
        {"mostly off the right edge, its top still grabbable", WindowPlace{{1200, 80, 800, 450}, false}, laptopOnly,
         {{1200, 80, 800, 450}, false}},
        {"too little of the top left to grab", WindowPlace{{1300, 80, 800, 450}, false}, laptopOnly, {firstOnLaptop, false}},
        {"top above the display", WindowPlace{{100, -10, 800, 450}, false}, laptopOnly, {firstOnLaptop, false}},
        {"top below the display", WindowPlace{{100, 710, 800, 450}, false}, laptopOnly, {firstOnLaptop, false}},
        {"larger than the display now", WindowPlace{{0, 0, 1600, 900}, false}, laptopOnly, {firstOnLaptop, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(host::placeToOpen(c.stored, c.displays), c.expected) << c.what;
}

TEST(WindowPlace, TheStoreKeepsThePlaceAndADamagedOneCountsAsNone) {
    auto store = host::makeMemorySettingsStore();
    EXPECT_EQ(host::readWindowPlace(*store), std::nullopt);
    // Negative coordinates are valid, so reading must not take them for damage.
    const WindowPlace place{{-300, 40, 1024, 576}, true};  // a display left of the primary one
    host::writeWindowPlace(*store, place);
    EXPECT_EQ(host::readWindowPlace(*store), place);

    struct Damage {
        const char* what;
        std::string_view key;
        int value;
    };
    const Damage damages[] = {
        {"no width", host::window_keys::Width, 0},
        {"negative height", host::window_keys::Height, -576},
        {"wider than any display", host::window_keys::Width, 100000},
        {"far away", host::window_keys::X, 2000000000},
    };
    for (const Damage& d : damages) {
        // The whole place is written again for each case, so exactly one value is wrong at a time.
        host::writeWindowPlace(*store, place);
        store->setInt(d.key, d.value);
        EXPECT_EQ(host::readWindowPlace(*store), std::nullopt) << d.what;
    }
    // Absent coordinates must not pass for 0, 0, which would be a valid position.
    auto partial = host::makeMemorySettingsStore();
    partial->setInt(host::window_keys::Width, 800);
    partial->setInt(host::window_keys::Height, 450);
    EXPECT_EQ(host::readWindowPlace(*partial), std::nullopt) << "a place without its position";
}

TEST(WindowPlace, ItsKeysAreTheWindowsAlone) {
    for (std::string_view key : {host::window_keys::X, host::window_keys::Y, host::window_keys::Width,
                                 host::window_keys::Height, host::window_keys::Fullscreen})
        EXPECT_TRUE(host::isWindowPlaceKey(key)) << key;
    // Names that merely begin like a window key must not match, or other settings would be taken
    // for the window's.
    for (std::string_view key : {"PlayerMoney", "window", "windowXY", "musicVolume"})
        EXPECT_FALSE(host::isWindowPlaceKey(key)) << key;
}

}  // namespace
