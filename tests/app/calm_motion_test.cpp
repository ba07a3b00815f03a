// Calmer motion on the shipped level: everything that moves only for effect (the floating money
// text, the badges, the puff, shakes, the career map's pulse, the customers' bob and their
// bubbles' pop, a menu button's press) stands still when the player asks for it, and moves when not. A table of the
// moving things, each watched frame by frame for a change of its place or size.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "common/cues.h"
#include "common/player_preferences.h"
#include "common/settings_keys.h"
#include "common/text_mesh_controller.h"
#include "customers/customer_controller.h"
#include "level/main_game_controller.h"
#include "screens/heart_beat_animation_effect.h"
#include "testkit/test_world.h"

namespace {

class Shipped : public testkit::TestWorld {
public:
    explicit Shipped(bool calm) : testkit::TestWorld(STACKSERVE_CONTENT_DIR) {
        settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
        settings().setInt(settings_keys::GuideSeen, 1);
        settings().setInt(settings_keys::ReduceMotion, calm ? 1 : 0);
    }
    ~Shipped() { player_preferences::calmMotion = false; }

    void openLevel() {
        loadScene("Game");
        frame();
        tapOn("GoalCard/CardBG");
    }
    host::Object& level() { return *world().findWithTag("GameController"); }
    host::Object& templateOf(const std::string& path) { return files().loadTemplate(world(), path); }

    CustomerController* firstCustomer(bool seated) {
        for (int i = 0; i < 50 * 20; ++i) {
            for (host::Object* o : world().findAllWithTag("customer"))
                if (auto* c = o->get<CustomerController>(); c && c->isOnSeat == seated && !c->isLeaving) return c;
            frame();
        }
        return nullptr;
    }
};

// What a case watches: its object's place and size (or only its height, for a walking customer).
struct Watched {
    host::ObjectRef object;
    bool heightOnly = false;
};

struct MotionCase {
    const char* name;
    std::function<Watched(Shipped&)> start;
};

// The largest change of the watched values over `frames` frames, while the object lives and shows.
float largestChange(Shipped& w, const Watched& watched, int frames) {
    auto values = [&](const host::Object& o) {
        const host::Vec3 p = o.position(), s = o.localScale();
        return watched.heightOnly ? std::vector<float>{p.y} : std::vector<float>{p.x, p.y, p.z, s.x, s.y, s.z};
    };
    if (!watched.object) return -1;
    w.frame();  // its first frame may set it up (a text takes its full size at once)
    if (!watched.object) return -1;
    const std::vector<float> first = values(*watched.object);
    float largest = 0;
    for (int i = 0; i < frames && watched.object && watched.object->activeInHierarchy(); ++i) {
        const std::vector<float> now = values(*watched.object);
        for (std::size_t k = 0; k < now.size(); ++k) largest = std::max(largest, std::abs(now[k] - first[k]));
        w.frame();
    }
    return largest;
}

const MotionCase kMovingThings[] = {
    {"floating money text",
     [](Shipped& w) {
         TextMeshController::show(w.world(), w.templateOf("templates/customers/money_text.json").ref(), {0, 0, -1}, "+ $9");
         return Watched{w.world().find("MoneyText(Clone)")->ref()};
     }},
    {"badge over the grill",
     [](Shipped& w) {
         return Watched{cues::badge(w.world(), w.templateOf("templates/level/cue_ready.json").ref(), &w.object("Grill"),
                                    {0, 1, -0.3f})
                            ->ref()};
     }},
    {"puff",
     [](Shipped& w) {
         cues::puff(w.world(), w.templateOf("templates/kitchen/puff.json").ref(), {0, 0, -1});
         return Watched{w.world().find("Puff")->ref()};
     }},
    {"shake of the plate",
     [](Shipped& w) {
         host::Object& plate = w.object("ServingPlate");
         w.world().startTask(*w.level().get<MainGameController>(), cues::shake(w.world(), plate.ref()), "shake");
         return Watched{plate.ref()};
     }},
    {"customer walking in (its bob)",
     [](Shipped& w) {
         CustomerController* c = w.firstCustomer(false);
         return Watched{c ? c->object().ref() : host::ObjectRef(), true};
     }},
    {"customer's bubble as it leaves",
     [](Shipped& w) {
         CustomerController* c = w.firstCustomer(true);
         if (!c) return Watched{};
         c->OrderIsIncorrect();
         return Watched{c->requestBubble};
     }},
    {"menu button's press",
     [](Shipped& w) {
         w.loadScene("Menu");
         w.frame();
         w.tapOn("Button-01");
         return Watched{w.object("Button-01").ref()};
     }},
    {"career map's pulse",
     [](Shipped& w) {
         w.loadScene("LevelSelection");
         w.frame();
         for (host::Object* o : w.world().allObjects())
             if (auto* pulse = o->get<HeartBeatAnimationEffect>(); pulse && pulse->enabled() && o->activeInHierarchy())
                 return Watched{o->ref()};
         return Watched{};
     }},
};

}  // namespace

TEST(CalmMotion, EachThingThatMovesForEffectStandsStillWithCalmerMotionAndMovesWithout) {
    for (const MotionCase& c : kMovingThings) {
        for (bool calm : {false, true}) {
            Shipped w(calm);
            w.openLevel();
            const Watched watched = c.start(w);
            ASSERT_TRUE(watched.object) << c.name;
            const float change = largestChange(w, watched, 40);
            if (calm)
                EXPECT_LT(change, 1e-4f) << c.name << " moves with calmer motion";
            else
                EXPECT_GT(change, 0.01f) << c.name << " does not move without calmer motion: the case watches nothing";
        }
    }
}

// A press with calmer motion is seen as the button's face dimmed for a moment, then as before.
TEST(CalmMotion, APressedMenuButtonIsDimmedInsteadOfPopping) {
    Shipped w(true);
    w.loadScene("Menu");
    w.frame();
    host::Renderer& face = w.object("Button-01/Face").require<host::Renderer>();
    const float before = face.material().color.r;
    w.tapOn("Button-01");
    EXPECT_LT(face.material().color.r, before);
    w.waitSeconds(0.3);
    EXPECT_EQ(face.material().color.r, before);
}

// Calmer motion keeps what the moving things say: the text and the badges still show, at their
// full size, and go after the same time.
TEST(CalmMotion, TheFloatingTextAndTheBadgesStillShowAtFullSizeAndGoInTime) {
    Shipped w(true);
    w.openLevel();
    TextMeshController::show(w.world(), w.templateOf("templates/customers/money_text.json").ref(), {0, 0, -1}, "+ $9");
    host::ObjectRef text = w.world().find("MoneyText(Clone)")->ref();
    host::ObjectRef badge =
        cues::badge(w.world(), w.templateOf("templates/level/cue_wrong.json").ref(), &w.object("Grill"), {0, 1, -0.3f})->ref();
    w.frame();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->require<host::TextMesh>().text, "+ $9");
    EXPECT_GE(text->localScale().x, 2.0f);
    EXPECT_EQ(badge->localScale().x, 1.0f);
    EXPECT_EQ(badge->require<host::Renderer>().material().color.a, 1.0f);
    w.waitSeconds(1.2);
    ASSERT_TRUE(badge);
    EXPECT_LT(badge->require<host::Renderer>().material().color.a, 1.0f);  // fading
    w.waitSeconds(0.4);
    EXPECT_FALSE(badge);
    EXPECT_LT(text->require<host::TextMesh>().color.a, 1.0f);
    w.waitSeconds(0.5);
    EXPECT_FALSE(text);
}
