// The screens as shipped in content/scenes: they load, carry the objects the screen code looks
// for by name, keep them on the 1280 x 720 screen, and the career map's level table is sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>

#include "common/settings_keys.h"
#include "common/shop_upgrades.h"
#include "customers/customer_controller.h"
#include "level/main_game_controller.h"
#include "screens/career_level_setup.h"
#include "screens/heart_beat_animation_effect.h"
#include "screens/shop_controller.h"
#include "testkit/screen_table.h"
#include "testkit/test_world.h"

namespace {

struct Content : testkit::TestWorld {
    explicit Content(const std::string& scene, const std::string& language = "en") : TestWorld(STACKSERVE_CONTENT_DIR) {
        world().setLanguage(language);
        testkit::openScreen(*this, testkit::Screen{scene, scene, {}, {}});
    }
    explicit Content(const testkit::Screen& screen) : TestWorld(STACKSERVE_CONTENT_DIR) { testkit::openScreen(*this, screen); }
    // True when the object's collider lies wholly on the screen.
    bool onScreen(const std::string& name) {
        auto [lo, hi] = world().colliderBounds(object(name).require<host::Collider>());
        return lo.x >= -8.89f && hi.x <= 8.89f && lo.y >= -5 && hi.y <= 5;
    }
};

// The world rectangle an object's picture covers (a quad's corners, or a box's).
std::pair<host::Vec3, host::Vec3> pictureBounds(const host::Object& o, const host::Renderer& r) {
    host::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    float depth = r.mesh == host::MeshKind::Box ? r.meshSize.z : 0;
    for (int i = 0; i < 8; ++i) {
        host::Vec3 w = o.transformPoint({r.meshSize.x * ((i & 1) ? 0.5f : -0.5f), r.meshSize.y * ((i & 2) ? 0.5f : -0.5f),
                                         depth * ((i & 4) ? 0.5f : -0.5f)});
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return {lo, hi};
}

struct ScreenShape {
    const char* name;
    int width, height;
};
const ScreenShape kShapes[] = {{"4:3", 1024, 768}, {"16:9", 1280, 720}, {"21:9", 1680, 720}, {"portrait phone", 720, 1560}};

}  // namespace

// Every screen is laid out for 16:9 and shown whole on any screen: no picture it shows is cut
// by the designed view's edge (backgrounds reach it; the career map's other pages wait wholly
// beside it until they slide in), and at every screen shape a tap
// where a tappable object shows lands on that object.
TEST(ScreenContent, EveryScreenFitsWholeAndAnswersTapsAtEveryScreenShape) {
    const float halfWidth = 5.0f * 16 / 9, slack = 0.02f;
    for (const testkit::Screen& screen : testkit::screenTable()) {
        SCOPED_TRACE(screen.name);
        Content w(screen);
        ASSERT_NEAR(w->mainCamera()->require<host::Camera>().designAspect, 16.0f / 9, 1e-3f);
        for (host::Object* o : w->allObjects()) {
            auto* r = o->get<host::Renderer>();
            if (!r || !r->enabled || !o->activeInHierarchy()) continue;
            auto [lo, hi] = pictureBounds(*o, *r);
            if (lo.x >= halfWidth || hi.x <= -halfWidth) continue;  // wholly beside the view
            EXPECT_TRUE(lo.x >= -halfWidth - slack && hi.x <= halfWidth + slack && lo.y >= -5 - slack && hi.y <= 5 + slack)
                << o->name() << " reaches beyond the view: x " << lo.x << " to " << hi.x << ", y " << lo.y << " to " << hi.y;
        }
        for (const ScreenShape& shape : kShapes) {
            SCOPED_TRACE(shape.name);
            w->screen().width = shape.width;
            w->screen().height = shape.height;
            for (const std::string& name : screen.pointerTargets()) {
                SCOPED_TRACE(name);
                host::Vec2 at = w.screenPointOf(name);
                EXPECT_TRUE(at.x >= 0 && at.x <= float(shape.width) && at.y >= 0 && at.y <= float(shape.height));
                EXPECT_EQ(w->raycast(w->screenPointToRay(at)).object, &w.object(name));
            }
        }
    }
}

// The device's back key (Escape) on every screen, pressed as a player presses it: the side
// screens go back to the menu at once, the level pauses and its pause panel resumes, and the menu,
// the hub with nothing behind it, stays. A screen added to the table needs its line here.
TEST(ScreenContent, TheBackKeyGoesBackOnEveryScreen) {
    struct After {
        std::string scene;
        bool paused;
    };
    const std::map<std::string, After> expected = {
        {"Menu", {"Menu", false}},         {"LevelSelection", {"Menu", false}}, {"Shop", {"Menu", false}},
        {"BuyCoinPack", {"Menu", false}}, {"Game", {"Game", true}},            {"Pause panel", {"Game", false}},
        // The settings panel closes; the screen under it stays as it was (the level still paused).
        {"Settings from the menu", {"Menu", false}}, {"Settings from the pause panel", {"Game", true}},
    };
    for (const testkit::Screen& screen : testkit::screenTable()) {
        SCOPED_TRACE(screen.name);
        auto it = expected.find(screen.name);
        ASSERT_NE(it, expected.end()) << "what the back key does on this screen is not said here";
        Content w(screen);
        w.key(host::Key::Escape);
        EXPECT_EQ(w->activeSceneName(), it->second.scene);
        EXPECT_EQ(w->time().timeScale() == 0, it->second.paused);  // the level's clock stands while paused
        EXPECT_EQ(w->find("SettingsPanel/Panel"), nullptr) << "an open settings panel closes";
    }
}

// While the shop asks "Buy X for N?", the back key closes the question and spends nothing; only
// the next press leaves the shop.
TEST(ScreenContent, TheBackKeyClosesTheShopsQuestionBeforeItLeaves) {
    Content w("Shop");
    w.settings().setInt(settings_keys::PlayerMoney, 1000);
    w.loadScene("Shop");
    w.frame();
    const host::ObjectRef& question = w.object("ShopController").require<ShopController>().confirmPanel;
    w.tapOn("shopItem-1");
    ASSERT_TRUE(question->activeSelf());
    w.key(host::Key::Escape);
    EXPECT_FALSE(question->activeSelf());
    w.waitSeconds(1.5);
    EXPECT_EQ(w->activeSceneName(), "Shop");
    EXPECT_EQ(w.settings().getInt(settings_keys::PlayerMoney, 0), 1000);
    EXPECT_EQ(w.settings().getInt(settings_keys::shopItem(1), 0), 0);
    w.key(host::Key::Escape);
    EXPECT_EQ(w->activeSceneName(), "Menu");
}

TEST(ScreenContent, EveryScreenHasItsCameraAndTappableObjectsOnScreen) {
    for (const testkit::Screen& screen : testkit::screenTable()) {
        SCOPED_TRACE(screen.name);
        Content w(screen);
        host::Object* camera = w->mainCamera();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->position(), (host::Vec3{0, 0, -10}));
        EXPECT_EQ(camera->require<host::Camera>().orthographicSize, 5);
        for (const std::string& name : screen.pointerTargets()) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(w.onScreen(name));
            // What the tap lands on is the object itself, not a part of it.
            EXPECT_EQ(w->raycast(w->screenPointToRay(w.screenPointOf(name))).object, &w.object(name));
        }
    }
}

TEST(ScreenContent, TheMenuShowsTheBalanceWhereverTheVersionPutsIt) {
    for (const char* version : {"1.0.2", "1.1.0"}) {
        SCOPED_TRACE(version);
        testkit::TestWorld w(STACKSERVE_CONTENT_DIR, {.app = {version, "Test Device"}});
        w.settings().setInt(settings_keys::PlayerMoney, 4321);
        w.loadScene("Menu");
        EXPECT_EQ(w.object("PlayerMoney/Amount").require<host::TextMesh>().text, "4321");
        auto [lo, hi] = w->colliderBounds(w.object("PlayerMoney").require<host::Collider>());
        EXPECT_GE(lo.x, -8.89f);
        EXPECT_LE(hi.x, 8.89f);
        EXPECT_GE(lo.y, -5);
        EXPECT_LE(hi.y, 5);
    }
}

TEST(ScreenContent, TheCareerMapHoldsTwentyFourLevelsOnThreePagesOfEight) {
    Content w("LevelSelection");
    std::vector<host::Object*> buttons = w->findAllWithTag("levelSelectionItem");
    ASSERT_EQ(buttons.size(), 24u);
    for (host::Object* button : buttons) {
        const CareerLevelSetup& level = button->require<CareerLevelSetup>();
        SCOPED_TRACE(level.levelID);
        int page = (level.levelID - 1) / 8 + 1;
        EXPECT_EQ(button->parent()->name(), "Page-" + std::to_string(page));
        // Page k lies 20 (k - 1) to the right; on its page every button is on the screen.
        float x = button->position().x - 20.0f * float(page - 1);
        EXPECT_GT(x - 1.2f, -7.6f);
        EXPECT_LT(x + 1.2f, 7.6f);
        EXPECT_EQ(level.starMats.size(), 4u);
        EXPECT_NE(button->get<HeartBeatAnimationEffect>(), nullptr);
        EXPECT_NE(button->get<host::Collider>(), nullptr);
        EXPECT_EQ(level.label->font->path, "fonts/DroidSansFallbackFull.ttf");  // shows "未解锁"
    }
}

TEST(ScreenContent, TheLevelTableRisesWithTheLevel) {
    Content w("LevelSelection");
    std::vector<const CareerLevelSetup*> levels(25, nullptr);
    for (host::Object* button : w->findAllWithTag("levelSelectionItem")) {
        const CareerLevelSetup& level = button->require<CareerLevelSetup>();
        ASSERT_GE(level.levelID, 1);
        ASSERT_LE(level.levelID, 24);
        EXPECT_EQ(levels[level.levelID], nullptr) << "level " << level.levelID << " twice";
        levels[level.levelID] = &level;
    }
    for (int id = 1; id <= 24; ++id) {
        SCOPED_TRACE(id);
        ASSERT_NE(levels[id], nullptr);
        const CareerLevelSetup& level = *levels[id];
        EXPECT_FALSE(level.availableProducts.empty());
        for (int product : level.availableProducts) EXPECT_GE(product, 1);
        if (id == 1) continue;
        const CareerLevelSetup& before = *levels[id - 1];
        EXPECT_GT(level.careerGoalBallance, before.careerGoalBallance);
        // Levels tighten: each one gives no more seconds per coin of its goal than the one before.
        EXPECT_LE(double(level.careerAvailableTime) / level.careerGoalBallance,
                  double(before.careerAvailableTime) / before.careerGoalBallance);
        EXPECT_GE(level.careerAvailableTime, 60);
        EXPECT_GT(level.levelPrize, before.levelPrize);
        EXPECT_GE(level.availableProducts.size(), before.availableProducts.size());
        EXPECT_TRUE(level.canUseCandy || !before.canUseCandy) << "candy allowed, then forbidden again";
    }
}

TEST(ScreenContent, EveryCareerLevelOrdersOnlyProductsTheLevelsCustomersCanMake) {
    // A customer orders product n as entry n - 1 of its own product list; a number beyond the
    // shortest list would leave some customer without its order.
    std::size_t known = SIZE_MAX;
    {
        Content game("Game");
        host::Object* controller = game->findWithTag("GameController");
        ASSERT_NE(controller, nullptr);
        for (const host::ObjectRef& customer : controller->require<MainGameController>().customers)
            known = std::min(known, customer->require<CustomerController>().availableProducts.size());
        ASSERT_NE(known, SIZE_MAX);
    }
    Content map("LevelSelection");
    for (host::Object* button : map->findAllWithTag("levelSelectionItem")) {
        const CareerLevelSetup& level = button->require<CareerLevelSetup>();
        for (int product : level.availableProducts)
            EXPECT_LE(std::size_t(product), known) << "level " << level.levelID << " lists product " << product;
    }
}

TEST(ScreenContent, FreshInstallOnTheShippedMapPulsesLevelOneOnly) {
    Content w("LevelSelection");
    for (host::Object* button : w->findAllWithTag("levelSelectionItem")) {
        int id = button->require<CareerLevelSetup>().levelID;
        EXPECT_EQ(button->require<HeartBeatAnimationEffect>().enabled(), id == 1) << "level " << id;
    }
}

// Each level of the shipped map shows what it brings first, in a bubble at its button's top
// corner: clear of its number (or "Locked"), its stars and its speed mark, of the page's heading
// and of the other buttons, and inside the page. A locked level shows it dimmed.
TEST(ScreenContent, TheMapMarksWhatEachLevelBringsFirstClearOfItsStarsAndSpeedMark) {
    const std::map<int, std::string> marks = {{2, "pictures/customers/product_2.png"},
                                              {4, "pictures/customers/product_3.png"},
                                              {5, "pictures/customers/candy_jar.png"},
                                              {7, "pictures/customers/product_4.png"},
                                              {11, "pictures/customers/product_5.png"}};
    for (const char* language : {"en", "zh"}) {
        testkit::TestWorld w(STACKSERVE_CONTENT_DIR);
        w->setLanguage(language);
        w.settings().setInt(settings_keys::UserLevelAdvance, 3);  // levels 1 to 4 open
        for (int id = 1; id <= 24; ++id) w.settings().setInt(settings_keys::levelSpeed(id), 75);  // every speed mark shows
        w.loadScene("LevelSelection");
        w.frame();
        using Box = std::pair<host::Vec3, host::Vec3>;
        auto overlap = [](const Box& a, const Box& b) {
            return a.first.x < b.second.x && b.first.x < a.second.x && a.first.y < b.second.y && b.first.y < a.second.y;
        };
        // A text's line box, generously wide: 0.65 of the line per Latin letter, a whole one per
        // Chinese character.
        auto textBox = [](const host::Object& o) {
            const host::TextMesh& t = o.require<host::TextMesh>();
            const float line = t.characterSize * float(t.fontSize) * o.lossyScale().y;
            float width = 0;
            for (unsigned char c : t.text) width += c < 0x80 ? 0.65f * line : (c >= 0xC0 ? line : 0);
            const host::Vec3 p = o.position();
            return Box{{p.x - width / 2, p.y - line / 2, 0}, {p.x + width / 2, p.y + line / 2, 0}};
        };
        const std::vector<host::Object*> all = w->findAllWithTag("levelSelectionItem");
        for (host::Object* button : all) {
            const CareerLevelSetup& level = button->require<CareerLevelSetup>();
            SCOPED_TRACE(std::string(language) + " level " + std::to_string(level.levelID));
            ASSERT_TRUE(level.newMark);
            const auto expected = marks.find(level.levelID);
            ASSERT_EQ(level.newMark->object().activeInHierarchy(), expected != marks.end());
            if (expected == marks.end()) continue;
            EXPECT_EQ(level.newMark->material().mainTexture->path, expected->second);
            const host::Object& bubble = *level.newMark->object().findChild("Bubble");
            EXPECT_FLOAT_EQ(level.newMark->material().color.a, level.levelID <= 4 ? 1.0f : 0.5f);
            EXPECT_FLOAT_EQ(bubble.require<host::Renderer>().material().color.a, level.levelID <= 4 ? 1.0f : 0.5f);
            const Box mark = pictureBounds(bubble, bubble.require<host::Renderer>());
            const Box picture = pictureBounds(level.newMark->object(), *level.newMark);
            EXPECT_TRUE(picture.first.x >= mark.first.x && picture.second.x <= mark.second.x &&
                        picture.first.y >= mark.first.y && picture.second.y <= mark.second.y);  // inside its bubble
            const host::Object& stars = level.levelStarsGo->object();
            EXPECT_FALSE(overlap(mark, pictureBounds(stars, stars.require<host::Renderer>())));
            EXPECT_FALSE(overlap(mark, textBox(level.speedMark->object())));
            EXPECT_FALSE(overlap(mark, textBox(level.label->object())));
            EXPECT_FALSE(overlap(mark, textBox(*button->parent()->findChild("Heading"))));
            for (host::Object* other : all) {
                if (other == button) continue;
                EXPECT_FALSE(overlap(mark, pictureBounds(*other, other->require<host::Renderer>()))) << other->name();
            }
            const host::Object& panel = *button->parent()->findChild("Panel");
            const Box page = pictureBounds(panel, panel.require<host::Renderer>());
            EXPECT_TRUE(mark.first.x >= page.first.x && mark.second.x <= page.second.x && mark.second.y <= page.second.y);
        }
    }
}

// --- music and languages -------------------------------------------------------------------------

TEST(ScreenContent, TheMenusShareOneTuneThatPlaysOnAndTheLevelHasItsOwn) {
    Content w("Menu");
    host::Audio& audio = w->audio();
    ASSERT_TRUE(audio.music());
    EXPECT_EQ(audio.music()->path, "sounds/music/menu.ogg");
    for (const char* scene : {"LevelSelection", "Shop", "BuyCoinPack", "Menu"}) {
        w.loadScene(scene);
        EXPECT_EQ(audio.musicStarts(), 1) << scene << " started the menus' tune over";
    }
    w.loadScene("Game");
    ASSERT_TRUE(audio.music());
    EXPECT_EQ(audio.music()->path, "sounds/music/level.ogg");
    for (const char* tune : {"sounds/music/menu.ogg", "sounds/music/level.ogg"}) {
        SCOPED_TRACE(tune);
        host::AudioClipRef clip = w.files().assets().audioClip(tune);
        EXPECT_GE(clip->lengthSeconds, 20);  // a loop long enough not to tire
        EXPECT_LE(clip->lengthSeconds, 40);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRate, 22050);
    }
}

// In Chinese no text of any screen may still read in English: every text comes from the table,
// or is a number or a sign.
TEST(ScreenContent, EveryTextOfEveryScreenComesInChinese) {
    auto readsEnglish = [](const std::string& text) {
        if (text == "II") return false;  // the pause sign
        if (text.size() >= 2 && text[0] == 'x' && std::all_of(text.begin() + 1, text.end(), ::isdigit)) return false;  // "x5" candies
        return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
    };
    for (const char* scene : {"Menu", "LevelSelection", "Shop", "BuyCoinPack", "Game"}) {
        SCOPED_TRACE(scene);
        Content w(scene, "zh");
        w.frames(3);
        for (host::Object* o : w->allObjects()) {
            auto* t = o->get<host::TextMesh>();
            if (!t) continue;
            EXPECT_FALSE(readsEnglish(t->text)) << o->name() << ": \"" << t->text << "\"";
        }
    }
}

TEST(ScreenContent, ALockedLevelShowsTheLockInBothLanguages) {
    for (auto [language, label] : {std::pair{"en", "Locked"}, std::pair{"zh", "未解锁"}}) {
        SCOPED_TRACE(language);
        Content w("LevelSelection", language);
        const CareerLevelSetup& level = w.object("Pages/Page-1/Level-2").require<CareerLevelSetup>();
        EXPECT_EQ(level.label->text, label);
        ASSERT_TRUE(level.lockedMat);
        EXPECT_EQ(level.levelStarsGo->sharedMaterial()->mainTexture, level.lockedMat->mainTexture);
    }
}

// Each upgrade's label says the bonus a customer pays with it: both read the same data.
TEST(ScreenContent, TheShopSaysTheBonusEveryCustomerTemplatePays) {
    Content shop("Shop");
    auto label = [](Content& w, int item) {
        return w.object("shopItem-" + std::to_string(item) + "/Bonus").require<host::TextMesh>().text;
    };
    const std::vector<std::string> said = {label(shop, 1), label(shop, 2), label(shop, 3)};
    EXPECT_EQ(said, (std::vector<std::string>{"+2 coins per order", "+5 coins per order", "+8 coins per order"}));
    Content zh("Shop", "zh");
    EXPECT_EQ(label(zh, 3), "每单 +8 金币");

    Content game("Game");
    const auto& level = game.object("GameController").require<MainGameController>();
    for (const host::ObjectRef& customer : level.customers) {
        const host::ObjectRef& data = customer->require<CustomerController>().shopUpgrades;
        ASSERT_TRUE(data) << customer->name();
        EXPECT_EQ(data->require<ShopUpgrades>().orderBonus, (std::vector<std::int32_t>{2, 5, 8})) << customer->name();
    }
}

// A run may open on any screen (a picture run, the browser's address): the language the player
// chose, like the other stored choices, takes over whichever screen comes first.
TEST(ScreenContent, EveryScreenThatOpensARunShowsThePlayersStoredLanguage) {
    for (const char* scene : {"Menu", "LevelSelection", "Shop", "BuyCoinPack", "Game"}) {
        SCOPED_TRACE(scene);
        testkit::TestWorld w(STACKSERVE_CONTENT_DIR);
        w->setLanguage("en");  // the system's
        w.settings().setString(settings_keys::Language, "zh");
        w.loadScene(scene);
        w.frame();
        EXPECT_EQ(w->strings().language(), "zh");
    }
}
