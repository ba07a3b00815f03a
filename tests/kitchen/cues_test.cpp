// Cues beyond colour and sound, on the shipped level: each state that a sound announces gets a
// short-lived badge over its thing (one table of cases), and each doneness of a patty and each
// state of the status lights has a picture of its own, so they read without colour.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/settings_keys.h"
#include "customers/customer_controller.h"
#include "kitchen/coffee_maker_controller.h"
#include "kitchen/grill_controller.h"
#include "kitchen/product_mover.h"
#include "testkit/test_world.h"

namespace {

class Level : public testkit::TestWorld {
public:
    Level() : testkit::TestWorld(STACKSERVE_CONTENT_DIR) {
        settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
        settings().setInt(settings_keys::GuideSeen, 1);
        loadScene("Game");
        frame();
        tapOn("GoalCard/CardBG");
    }
    CustomerController* customer(bool seated) {
        for (int i = 0; i < 50 * 20; ++i) {
            for (host::Object* o : world().findAllWithTag("customer"))
                if (auto* c = o->get<CustomerController>(); c && c->isOnSeat == seated && !c->isLeaving) return c;
            frame();
        }
        return nullptr;
    }
    void pattyOnGrill() {
        pressOn("PattySource");
        moveToWorld(object("Grill").position());
        release();
    }
    void coffeeOnMaker() {
        pressOn("CoffeeSource");
        moveToWorld(object("CoffeeMaker").position());
        release();
    }
    // The badge named `badge` hanging on `thing`, or null.
    host::Object* badgeOn(const host::Object& thing, const std::string& badge) {
        for (host::Object* child : thing.children())
            if (child->name() == badge && child->activeInHierarchy() && !child->isDestroyed()) return child;
        return nullptr;
    }
    std::string textureOf(const std::string& object) {
        const auto& m = this->object(object).require<host::Renderer>().sharedMaterial();
        return m && m->mainTexture ? m->mainTexture->path : "";
    }
};

struct CueCase {
    const char* state;
    const char* badge;
    // Brings the level to the state; returns the thing the badge stands over.
    std::function<host::Object*(Level&)> reach;
};

const CueCase kCues[] = {
    {"a customer sits down", "Cue-arrived", [](Level& l) -> host::Object* {
         CustomerController* c = l.customer(true);
         return c ? &c->object() : nullptr;
     }},
    {"a patty is cooked", "Cue-ready", [](Level& l) -> host::Object* {
         l.pattyOnGrill();
         l.waitSeconds(GrillController::grillTimer + 0.1);
         return &l.object("Grill");
     }},
    {"a patty is about to burn", "Cue-warning", [](Level& l) -> host::Object* {
         l.pattyOnGrill();
         l.waitSeconds(GrillController::grillTimer + ProductMover::burningFrom * GrillController::grillKeepWarmTimer + 0.1);
         return &l.object("Grill");
     }},
    {"a drink is ready", "Cue-ready", [](Level& l) -> host::Object* {
         l.coffeeOnMaker();
         l.waitSeconds(CoffeeMakerController::processTimer + 0.1);
         return &l.object("CoffeeMaker");
     }},
    {"a customer gets the wrong order", "Cue-wrong", [](Level& l) -> host::Object* {
         CustomerController* c = l.customer(true);
         if (!c) return nullptr;
         c->receiveOrder({6, 6, 6});  // no product is three bun tops
         return &c->object();
     }},
    {"a customer runs out of patience", "Cue-angry", [](Level& l) -> host::Object* {
         CustomerController* c = l.customer(true);
         if (!c) return nullptr;
         c->currentCustomerPatience = 0.01f;
         l.frames(3);
         return &c->object();
     }},
};

}  // namespace

TEST(Cues, EachAnnouncedStateShowsItsBadgeOverItsThingForAMoment) {
    for (const CueCase& c : kCues) {
        Level l;
        host::Object* thing = c.reach(l);
        ASSERT_NE(thing, nullptr) << c.state;
        host::Object* badge = l.badgeOn(*thing, c.badge);
        ASSERT_NE(badge, nullptr) << c.state << ": no " << c.badge << " over " << thing->name();
        const host::ObjectRef shown = badge->ref();
        l.waitSeconds(1.6);
        EXPECT_FALSE(shown) << c.state << ": the badge stays";
    }
}

TEST(Cues, NoBadgeWithoutItsState) {
    Level l;
    l.pattyOnGrill();
    l.waitSeconds(GrillController::grillTimer - 0.2);  // still cooking
    EXPECT_EQ(l.badgeOn(l.object("Grill"), "Cue-ready"), nullptr);
    l.waitSeconds(0.3);
    EXPECT_NE(l.badgeOn(l.object("Grill"), "Cue-ready"), nullptr);
    EXPECT_EQ(l.badgeOn(l.object("Grill"), "Cue-warning"), nullptr);  // not yet about to burn
}

// A customer that paid and runs out of patience on its way out leaves pleased, with no storm.
TEST(Cues, ACustomerServedAndOnItsWayOutGetsNoAngryBadge) {
    Level l;
    CustomerController* c = l.customer(true);
    ASSERT_NE(c, nullptr);
    c->settle();
    c->currentCustomerPatience = 0.01f;
    l.frames(3);
    ASSERT_TRUE(c->isLeaving);
    EXPECT_EQ(l.badgeOn(c->object(), "Cue-angry"), nullptr);
}

// Raw, cooked, about to burn, burnt: four pictures; and the grill's light an icon for each state.
TEST(Cues, APattysDonenessAndTheGrillsLightEachHaveTheirOwnPicture) {
    Level l;
    l.pattyOnGrill();
    const std::string patty = "Patty-RAW";
    EXPECT_EQ(l.textureOf(patty), "pictures/kitchen/patty_raw.png");
    EXPECT_EQ(l.textureOf("Grill/Light"), "pictures/kitchen/light_ring.png");
    l.waitSeconds(GrillController::grillTimer + 0.1);
    EXPECT_EQ(l.textureOf("Patty"), "pictures/kitchen/patty_cooked.png");
    EXPECT_EQ(l.textureOf("Grill/Light"), "pictures/kitchen/light_tick.png");
    l.waitSeconds(ProductMover::burningFrom * GrillController::grillKeepWarmTimer);
    EXPECT_EQ(l.textureOf("Patty"), "pictures/kitchen/patty_burning.png");
    l.waitSeconds((1 - ProductMover::burningFrom) * GrillController::grillKeepWarmTimer);
    EXPECT_EQ(l.textureOf("Patty"), "pictures/kitchen/patty_burnt.png");
    EXPECT_EQ(l.textureOf("Grill/Light"), "pictures/kitchen/light_cross.png");
}

// Taken off the grill while it smokes, it lands on the plate simply cooked.
TEST(Cues, APattySavedWhileAboutToBurnLiesCookedOnThePlate) {
    Level l;
    l.pattyOnGrill();
    l.waitSeconds(GrillController::grillTimer + ProductMover::burningFrom * GrillController::grillKeepWarmTimer + 0.2);
    ASSERT_EQ(l.textureOf("Patty"), "pictures/kitchen/patty_burning.png");
    l.pressOn("Patty");
    l.moveToWorld(l.object("ServingPlate").position());
    l.release();
    l.frame();
    EXPECT_EQ(l.object("Patty").tag(), "deliveryQueueItem");
    EXPECT_EQ(l.textureOf("Patty"), "pictures/kitchen/patty_cooked.png");
}

TEST(Cues, TheCoffeeMakersLightShowsAnHourglassWhileBusyAndATickWhenFree) {
    Level l;
    EXPECT_EQ(l.textureOf("CoffeeMaker/Light"), "pictures/kitchen/light_tick.png");
    l.coffeeOnMaker();
    l.frame();
    EXPECT_EQ(l.textureOf("CoffeeMaker/Light"), "pictures/kitchen/light_hourglass.png");
    l.waitSeconds(CoffeeMakerController::processTimer + 0.1);
    EXPECT_EQ(l.textureOf("CoffeeMaker/Light"), "pictures/kitchen/light_tick.png");
}
