// Nothing flashes more than three times a second, whatever the motion setting: the busy level
// (played by the autoplayer, customers coming and going, patties cooking and burning, drinks
// brewing) and every screen are watched frame by frame, and each object's look is sampled (shown
// or not, faint or not, bright or dimmed). More than six changes of look within one second of
// game time, three times on and off, is a flash too many; the test names the object.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <sstream>
#include <string>

#include "app/autoplayer.h"
#include "app/career_levels.h"
#include "common/player_preferences.h"
#include "common/settings_keys.h"
#include "testkit/test_world.h"

namespace {

constexpr int kMostChangesInASecond = 6;  // three flashes: on, off, on, off, on, off

// The look of an object as the eye takes it: 0 not shown, 1 shown faint or dimmed, 2 shown full.
int lookOf(const host::Object& o) {
    if (!o.activeInHierarchy()) return 0;
    host::Color c = host::Color::white();
    bool drawn = false;
    if (const auto* r = o.get<host::Renderer>(); r && r->enabled) {
        c = r->sharedMaterial() ? r->sharedMaterial()->color : c;
        drawn = true;
    } else if (const auto* t = o.get<host::TextMesh>(); t && !t->text.empty()) {
        c = t->color;
        drawn = true;
    }
    if (!drawn || c.a < 0.05f) return 0;
    const float light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return c.a < 0.5f || light < 0.35f ? 1 : 2;
}

std::string pathOf(const host::Object& o) {
    return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

// Every object's changes of look, kept for the last second of game time.
class FlashWatch {
public:
    explicit FlashWatch(host::World& world) : world_(world) {}

    void sample() {
        const double now = world_.time().timeExact();
        for (host::Object* o : world_.allObjects()) {
            Track& t = tracks_[o];
            if (!t.ref || &*t.ref != o) t = Track{o->ref(), lookOf(*o), {}};  // a new object at this address
            const int look = lookOf(*o);
            if (look == t.look) continue;
            t.look = look;
            t.changes.push_back(now);
            while (!t.changes.empty() && t.changes.front() <= now - 1.0) t.changes.pop_front();
            if (int(t.changes.size()) > kMostChangesInASecond && worst_.empty()) {
                std::ostringstream s;
                s << world_.activeSceneName() << ": " << pathOf(*o) << " changed its look " << t.changes.size()
                  << " times within one second, up to " << now << " s";
                worst_ = s.str();
            }
        }
    }
    const std::string& firstFlashing() const { return worst_; }

private:
    struct Track {
        host::ObjectRef ref;
        int look = 0;
        std::deque<double> changes;
    };
    host::World& world_;
    std::map<const host::Object*, Track> tracks_;
    std::string worst_;
};

class Watched : public testkit::TestWorld {
public:
    explicit Watched(bool calm) : testkit::TestWorld(STACKSERVE_CONTENT_DIR), watch(world()) {
        settings().setInt(settings_keys::GuideSeen, 1);
        settings().setInt(settings_keys::ReduceMotion, calm ? 1 : 0);
    }
    ~Watched() { player_preferences::calmMotion = false; }
    void watchFrames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
            watch.sample();
        }
    }
    FlashWatch watch;
};

}  // namespace

TEST(FlashRate, NothingInTheBusyLevelFlashesMoreThanThreeTimesASecond) {
    for (bool calm : {false, true}) {
        Watched w(calm);
        // The map's last level, every product on offer, a goal out of reach: it stays busy.
        app::CareerLevel level = app::readCareerLevels(STACKSERVE_CONTENT_DIR).back();
        level.careerGoalBallance = 1000000;
        level.careerAvailableTime = 100000;
        app::handOverCareerLevel(w.settings(), level);
        w.loadScene("Game");
        app::Autoplayer player(w.world());
        for (int i = 0; i < 60 * 50; ++i) {
            player.playFrame();
            w.watch.sample();
        }
        // Then the player walks away: patties burn, customers run out of patience and leave.
        w.watchFrames(40 * 50);
        w.key(host::Key::P);  // and the pause panel
        w.watchFrames(2 * 50);
        EXPECT_EQ(w.watch.firstFlashing(), "") << (calm ? "with calmer motion" : "with full motion");
        EXPECT_GT(player.summary().customersServed, 3) << "the level was not busy";
    }
}

TEST(FlashRate, NoScreenFlashesMoreThanThreeTimesASecond) {
    for (const char* scene : {"Menu", "LevelSelection", "Shop", "BuyCoinPack"}) {
        Watched w(false);
        w.loadScene(scene);
        w.watchFrames(5 * 50);
        EXPECT_EQ(w.watch.firstFlashing(), "") << scene;
    }
    {  // the menu's settings panel, open
        Watched menu(false);
        menu.loadScene("Menu");
        menu.frame();
        menu.tapOn("Btn-Settings");
        ASSERT_TRUE(menu.object("SettingsPanel/Panel").activeInHierarchy()) << "the panel did not open";
        menu.watchFrames(3 * 50);
        EXPECT_EQ(menu.watch.firstFlashing(), "") << "Menu, settings panel open";
    }
    // The end panel's tally, after a short career level lost.
    Watched w(false);
    app::CareerLevel level = app::readCareerLevels(STACKSERVE_CONTENT_DIR).front();
    level.careerAvailableTime = 4;
    app::handOverCareerLevel(w.settings(), level);
    w.loadScene("Game");
    w.watchFrames(12 * 50);
    EXPECT_TRUE(w.world().find("EndPanel") && w.world().find("EndPanel")->activeInHierarchy()) << "no end panel";
    EXPECT_EQ(w.watch.firstFlashing(), "") << "Game, at its end";
}

// The watch itself: an object shown and hidden every other frame is caught and named.
TEST(FlashRate, AnObjectBlinkingEveryOtherFrameIsNamed) {
    Watched w(false);
    w.loadScene("Menu");
    host::Object& blinker = w.world().createObject("Blinker");
    blinker.add<host::Renderer>();
    for (int i = 0; i < 50 && w.watch.firstFlashing().empty(); ++i) {
        blinker.setActive(i % 4 < 2);  // on two frames, off two: 12 flashes a second
        w.frame();
        w.watch.sample();
    }
    EXPECT_NE(w.watch.firstFlashing().find("Menu: Blinker changed its look"), std::string::npos) << w.watch.firstFlashing();
}
