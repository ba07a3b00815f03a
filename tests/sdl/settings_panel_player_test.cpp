// A player who changes every setting through the settings panel by taps alone, as a phone
// delivers them: SDL finger and back-key events on an 844 x 390 screen, turned into the engine's
// input by the code the window uses, on the shipped scenes. From the menu and from the pause
// panel, starting in each language; after each tap the stored value and what it does (the
// mixer, the language of every text, the level's speed and input, calmer motion) are checked.
#include <gtest/gtest.h>

#include "common/level_state.h"
#include "common/player_preferences.h"
#include "common/settings_keys.h"
#include "common/tap_hand.h"
#include "host/sdl/sdl_input.h"
#include "testkit/test_world.h"

namespace {

constexpr int kWidth = 844, kHeight = 390;
const std::string kRows = "SettingsPanel/Panel/";

class PanelPlayer : public testkit::TestWorld {
public:
    explicit PanelPlayer(const std::string& language) : TestWorld(STACKSERVE_CONTENT_DIR) {
        world().screen().width = kWidth;
        world().screen().height = kHeight;
        settings().setString(settings_keys::Language, language);
        settings().setInt(settings_keys::GuideSeen, 1);  // the first-level guide would hold the level
    }
    ~PanelPlayer() { player_preferences::calmMotion = false; }

    void step() {
        world().setInput(input_.beginFrame());
        world().step();
    }
    void stepSeconds(double seconds) {
        for (int i = 0; i < int(seconds * 50); ++i) step();
    }
    // A finger down and up where `path` shows, one frame each, and a frame with the screen bare
    // (where the kitchen sees a release).
    void tap(const std::string& path) { tapAt(screenPointOf(path)); }
    void tapAt(host::Vec2 at) {
        finger(SDL_FINGERDOWN, at);
        step();
        finger(SDL_FINGERUP, at);
        step();
        step();
    }
    void backKey() {
        key(SDL_KEYDOWN);
        step();
        key(SDL_KEYUP);
        step();
    }

    bool panelOpen() { return world().find("SettingsPanel/Panel") != nullptr; }
    std::string label(const std::string& row) { return object(kRows + row + "/Label").require<host::TextMesh>().text; }
    std::string text(std::string_view key, const std::vector<std::string>& args = {}) { return world().strings().text(key, args); }
    std::string picture(const std::string& row) {
        return object(kRows + row + "/Face").require<host::Renderer>().material().mainTexture->path;
    }

private:
    void finger(Uint32 type, host::Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = at.x / kWidth;
        e.tfinger.y = 1 - at.y / kHeight;  // SDL counts from the top
        e.tfinger.fingerId = 1;
        e.tfinger.touchId = 1;
        host::feedEvent(input_, e, geometry_);
    }
    void key(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_AC_BACK;  // the phone's back key
        host::feedEvent(input_, e, geometry_);
    }
    host::InputCollector input_;
    host::WindowGeometry geometry_{kWidth, kHeight, kWidth, kHeight};
};

const char* other(const std::string& language) { return language == "en" ? "zh" : "en"; }

}  // namespace

TEST(SettingsByTaps, APlayerSetsEveryChoiceOnThePanelFromTheMenuAndFromThePausePanel) {
    for (const std::string start : {"en", "zh"}) {
        SCOPED_TRACE(start);
        PanelPlayer p(start);
        p.loadScene("Menu");
        p.step();

        // --- from the menu ------------------------------------------------------------------
        p.tap("Btn-Settings");
        ASSERT_TRUE(p.panelOpen());
        EXPECT_EQ(p.object(kRows + "Title").require<host::TextMesh>().text, p.text("settings.title"));
        EXPECT_EQ(p.label("Btn-Music"), p.text("audio.music", {"100"}));

        p.tap(kRows + "Btn-Music");
        EXPECT_EQ(p.settings().getInt(settings_keys::MusicVolume), 50);
        EXPECT_FLOAT_EQ(p->audio().musicVolume(), 0.5f);
        EXPECT_EQ(p.label("Btn-Music"), p.text("audio.music", {"50"}));
        p.tap(kRows + "Btn-Sound");
        p.tap(kRows + "Btn-Sound");
        EXPECT_EQ(p.settings().getInt(settings_keys::SoundVolume), 0);
        EXPECT_FLOAT_EQ(p->audio().soundVolume(), 0);
        EXPECT_EQ(p.picture("Btn-Sound"), "pictures/screens/button_sound_0.png");
        p.tap(kRows + "Btn-Input");
        EXPECT_EQ(p.settings().getString(settings_keys::InputMode), "drag");
        EXPECT_EQ(p.label("Btn-Input"), p.text("settings.input", {p.text("input.drag")}));
        p.tap(kRows + "Btn-Speed");
        EXPECT_EQ(p.settings().getInt(settings_keys::GameSpeed), 75);
        EXPECT_EQ(p.label("Btn-Speed"), p.text("settings.speed", {"75"}));
        p.tap(kRows + "Btn-Motion");
        EXPECT_EQ(p.settings().getInt(settings_keys::ReduceMotion), 1);
        EXPECT_TRUE(player_preferences::calmMotion);
        EXPECT_EQ(p.label("Btn-Motion"), p.text("settings.motionCalm"));

        // The language: the open panel and the menu behind it read in the other one at once.
        p.tap(kRows + "Btn-Language");
        EXPECT_EQ(p.settings().getString(settings_keys::Language), other(start));
        EXPECT_EQ(p->strings().language(), other(start));
        EXPECT_EQ(p.label("Btn-Music"), p.text("audio.music", {"50"}));
        EXPECT_EQ(p.label("Btn-Speed"), p.text("settings.speed", {"75"}));
        EXPECT_EQ(p.label("Btn-Language"), p.text("settings.language"));
        EXPECT_EQ(p.object("Button-01/Label").require<host::TextMesh>().text, p.text("menu.freePlay"));

        // A tap beside the panel (on the bar beside the 16:9 picture) closes it and does nothing else.
        p.tapAt({8, kHeight / 2.0f});
        EXPECT_FALSE(p.panelOpen());
        p.stepSeconds(1.5);
        EXPECT_EQ(p->activeSceneName(), "Menu");

        // Free play runs at the chosen speed, takes only drags and keeps the volumes.
        p.tap("Button-01");
        p.stepSeconds(1.2);
        ASSERT_EQ(p->activeSceneName(), "Game");
        p.step();
        EXPECT_FLOAT_EQ(p->time().timeScale(), 0.75f);
        EXPECT_EQ(levelState.inputMode, InputMode::Drag);
        EXPECT_FLOAT_EQ(p->audio().musicVolume(), 0.5f);
        p.stepSeconds(3);  // past the goal card
        p.tap("BunBottomSource");
        EXPECT_FALSE(tap_hand::holdsAnything()) << "dragging only: a tap takes nothing up";

        // --- from the pause panel -------------------------------------------------------------
        p.tap("PauseBtn");
        p.tap("PausePanel/Btn-Settings");
        ASSERT_TRUE(p.panelOpen());
        EXPECT_EQ(p.label("Btn-Speed"), p.text("settings.speed", {"75"}));
        p.tap(kRows + "Btn-Speed");
        EXPECT_EQ(p.settings().getInt(settings_keys::GameSpeed), 50);
        p.tap(kRows + "Btn-Input");
        EXPECT_EQ(p.settings().getString(settings_keys::InputMode), "taps");
        EXPECT_EQ(levelState.inputMode, InputMode::Taps) << "the level behind takes it at once";
        p.tap(kRows + "Btn-Motion");
        EXPECT_EQ(p.settings().getInt(settings_keys::ReduceMotion), 0);
        EXPECT_FALSE(player_preferences::calmMotion);
        p.tap(kRows + "Btn-Music");
        EXPECT_EQ(p.settings().getInt(settings_keys::MusicVolume), 0);
        EXPECT_FLOAT_EQ(p->audio().musicVolume(), 0);
        p.tap(kRows + "Btn-Language");  // back to the first language: the pause panel behind follows
        EXPECT_EQ(p.settings().getString(settings_keys::Language), start);
        EXPECT_EQ(p.label("Btn-Input"), p.text("settings.input", {p.text("input.taps")}));
        EXPECT_EQ(p.object("PausePanel/Btn-Resume/Label").require<host::TextMesh>().text, p.text("level.resume"));

        p.backKey();  // closes the settings panel only
        EXPECT_FALSE(p.panelOpen());
        EXPECT_EQ(p->time().timeScale(), 0) << "still paused";
        p.tap("PausePanel/Btn-Resume");
        EXPECT_FLOAT_EQ(p->time().timeScale(), 0.5f) << "the speed chosen while paused holds from the resume";
        p.stepSeconds(2.5);  // past the crate's cool-down from the first bun, which stood still while paused
        p.tap("BunBottomSource");
        EXPECT_TRUE(tap_hand::holdsAnything()) << "tap to place: a tap takes the bun up";
    }
}
