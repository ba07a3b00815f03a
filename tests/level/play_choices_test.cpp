// The player's choices of input, game speed and calmer motion, made by taps on the settings panel
// over the main menu and over the level's pause panel (the shipped scenes), in both languages; the
// level takes them as it opens and, from the pause panel, as play resumes.
#include <gtest/gtest.h>

#include <cmath>

#include "common/player_preferences.h"
#include "common/settings_keys.h"
#include "customers/candy_controller.h"
#include "kitchen/ingredients_controller.h"
#include "kitchen/side_requests_controller.h"
#include "level/main_game_controller.h"
#include "testkit/test_world.h"

namespace {

class Shipped : public testkit::TestWorld {
public:
    Shipped() : testkit::TestWorld(STACKSERVE_CONTENT_DIR) {
        settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
        settings().setInt(settings_keys::GuideSeen, 1);
    }
    ~Shipped() { player_preferences::calmMotion = false; }
    std::string label(const std::string& button) {
        for (host::Object* o : world().allObjects())
            if (o->name() == button) return o->findChild("Label")->require<host::TextMesh>().text;
        return "(no " + button + ")";
    }
    void openLevel() {
        loadScene("Game");
        frame();
        tapOn("GoalCard/CardBG");
    }
};

}  // namespace

TEST(PlayChoices, ThePausePanelStepsEachChoiceByTapsAndTheLevelTakesItAtOnce) {
    Shipped w;
    w.openLevel();
    w.tapOn("PauseBtn");
    w.tapOn("PausePanel/Btn-Settings");
    EXPECT_EQ(w.label("Btn-Input"), "Input: both");
    EXPECT_EQ(w.label("Btn-Speed"), "Speed 100%");
    EXPECT_EQ(w.label("Btn-Motion"), "Motion: full");

    w.tapOn("SettingsPanel/Panel/Btn-Input");
    EXPECT_EQ(w.label("Btn-Input"), "Input: drag");
    EXPECT_EQ(levelState.inputMode, InputMode::Drag);
    w.tapOn("SettingsPanel/Panel/Btn-Motion");
    EXPECT_EQ(w.label("Btn-Motion"), "Motion: calm");
    EXPECT_TRUE(player_preferences::calmMotion);
    w.tapOn("SettingsPanel/Panel/Btn-Speed");
    w.tapOn("SettingsPanel/Panel/Btn-Speed");
    EXPECT_EQ(w.label("Btn-Speed"), "Speed 50%");
    EXPECT_EQ(w->time().timeScale(), 0) << "still paused";
    w.tapOn("SettingsPanel/Panel/Btn-Close");
    w.tapOn("PausePanel/Btn-Resume");
    EXPECT_FLOAT_EQ(w->time().timeScale(), 0.5f) << "the new speed holds from the resume";

    w.openLevel();  // the next level reads the stored choices
    EXPECT_FLOAT_EQ(w->time().timeScale(), 0.5f);
    EXPECT_EQ(levelState.inputMode, InputMode::Drag);
}

TEST(PlayChoices, TheMenuButtonsStepTheChoicesInChinese) {
    Shipped w;
    w.settings().setString(settings_keys::Language, "zh");
    w.loadScene("Menu");
    w.frame();
    w.tapOn("Btn-Settings");
    EXPECT_EQ(w.label("Btn-Speed"), "速度 100%");
    EXPECT_EQ(w.label("Btn-Input"), "操作：两者");
    for (const char* button : {"Btn-Speed", "Btn-Input", "Btn-Input", "Btn-Motion"}) {
        w.tapOn(std::string("SettingsPanel/Panel/") + button);
        w.waitSeconds(0.5);
    }
    EXPECT_EQ(w.label("Btn-Speed"), "速度 75%");
    EXPECT_EQ(w.label("Btn-Input"), "操作：点击放置");  // "tap to place": the choice's name said in full
    EXPECT_EQ(w.label("Btn-Motion"), "动效：减少");
    EXPECT_EQ(w.settings().getInt(settings_keys::GameSpeed), 75);
    EXPECT_EQ(w.settings().getString(settings_keys::InputMode), "taps");
    EXPECT_EQ(w.settings().getInt(settings_keys::ReduceMotion), 1);
}

// At half speed the level's world runs at half the rate (its clock and every wait in game time),
// while a dragged item still follows the finger in the very frame it moves.
TEST(PlayChoices, HalfSpeedSlowsTheWorldButNotTheFinger) {
    Shipped w;
    w.settings().setInt(settings_keys::GameSpeed, 50);
    w.openLevel();
    const double start = w->time().timeSinceLevelLoad();
    w.frames(100);  // two seconds of frames
    EXPECT_NEAR(w->time().timeSinceLevelLoad() - start, 1.0, 0.03);
    w.pressOn("BunBottomSource");
    const host::Vec3 to{1.5f, -0.5f, 0};
    w.moveToWorld(to);
    const host::Vec3 bun = w.object("BunBottom").position();
    EXPECT_NEAR(bun.x, to.x, 1e-3);
    EXPECT_NEAR(bun.y, to.y, 1e-3);
    w.release();  // let go over nothing: the bun is lost
    w.frames(3);
    ASSERT_EQ(w->find("BunBottom"), nullptr);
    w.frames(50);  // the source's one-second cool-down is the player's: a second of frames
    w.pressOn("BunBottomSource");
    EXPECT_NE(w->find("BunBottom"), nullptr) << "the source gives again after a second, not two";
    w.release();
}

// How soon a source gives again is the player's pace, not the world's: every kind of source (an
// ingredient crate, a raw one for the grill, a drink crate, the candy jar) cools down for its
// delay in real seconds at every game speed, so a slower world never slows the hand.
namespace {
struct SourceCase {
    const char* name;
    bool (*ready)(host::Object&);
    float (*delay)(host::Object&);
};
template <class Source>
bool readyOf(host::Object& o) { return o.require<Source>().canCreate; }
template <class Source>
float delayOf(host::Object& o) { return o.require<Source>().delayTime; }
const SourceCase kSources[] = {
    {"BunBottomSource", readyOf<IngredientsController>, delayOf<IngredientsController>},
    {"PattySource", readyOf<IngredientsController>, delayOf<IngredientsController>},
    {"ColaSource", readyOf<SideRequestsController>, delayOf<SideRequestsController>},
    {"CandyJar", readyOf<CandyController>, delayOf<CandyController>},
};
}  // namespace

TEST(PlayChoices, EverySourceCoolsDownInRealSecondsAtEveryGameSpeed) {
    for (int speed : {100, 75, 50})
        for (const SourceCase& c : kSources) {
            SCOPED_TRACE(std::to_string(speed) + "% " + c.name);
            Shipped w;
            w.settings().setInt(settings_keys::GameSpeed, speed);
            w.openLevel();
            host::Object& source = w.object(c.name);
            const int coolFrames = int(std::lround(c.delay(source) * 50));  // 50 frames a real second
            w.pressOn(c.name);
            w.release();  // over the source: the item goes back or is lost, whichever the source's rule is
            ASSERT_FALSE(c.ready(source)) << "the press took from it";
            w.frames(coolFrames - 4);
            EXPECT_FALSE(c.ready(source)) << "still cooling down just before its delay has passed in real time";
            w.frames(4);
            EXPECT_TRUE(c.ready(source)) << "gives again once its delay has passed in real time";
        }
}

// The music and sound buttons show their level by their picture: one per level, struck through
// at 0 %, on the settings panel over the menu and over the pause panel alike.
TEST(PlayChoices, TheVolumeButtonsShowTheirLevelByTheirPicture) {
    Shipped w;
    auto picture = [&](const std::string& face) {
        return w.object(face).require<host::Renderer>().material().mainTexture->path;
    };
    const std::string rows = "SettingsPanel/Panel/";
    w.loadScene("Menu");
    w.frame();
    w.tapOn("Btn-Settings");
    EXPECT_EQ(picture(rows + "Btn-Music/Face"), "pictures/screens/button_music.png");
    for (const char* expected : {"pictures/screens/button_music_50.png", "pictures/screens/button_music_0.png"}) {
        w.tapOn(rows + "Btn-Music");
        w.waitSeconds(0.5);
        EXPECT_EQ(picture(rows + "Btn-Music/Face"), expected);
    }
    EXPECT_EQ(picture(rows + "Btn-Sound/Face"), "pictures/screens/button_sound.png") << "each button its own";
    w.openLevel();
    w.tapOn("PauseBtn");
    w.tapOn("PausePanel/Btn-Settings");
    EXPECT_EQ(picture(rows + "Btn-Music/Face"), "pictures/screens/button_music_0.png");
    w.tapOn(rows + "Btn-Sound");
    EXPECT_EQ(picture(rows + "Btn-Sound/Face"), "pictures/screens/button_sound_50.png");
}
