// A kitchen on its own (tests/fixtures/kitchen/scenes/kitchen.json): camera, plate, grill, trash
// bin, coffee maker, three ingredient sources (1 bun, 2 patty (raw), 3 cheese) and two
// side-request sources (1 cola, 2 coffee (raw)). There is no level controller, so the fixture runs
// the level set-up's reset (LevelState::startLevel) and the level loop's plate-full refresh.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "customers/plate_controller.h"
#include "kitchen/coffee_maker_controller.h"
#include "kitchen/grill_controller.h"
#include "kitchen/ingredients_controller.h"
#include "kitchen/product_mover.h"
#include "kitchen/side_request_mover.h"
#include "kitchen/side_requests_controller.h"
#include "level/main_game_controller.h"
#include "testkit/test_world.h"

namespace host {
// Readable values in test failures.
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Color& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }
}  // namespace host

namespace kitchen_test {

// The screen's centre is world (0, 0) exactly; an item held there is at (0, 0, -0.5).
inline constexpr host::Vec2 screenCentre{640, 360};
inline constexpr host::Vec3 heldAtCentre{0, 0, -0.5f};

class KitchenWorld : public testkit::TestWorld {
public:
    explicit KitchenWorld(const std::string& scene = "scenes/kitchen.json")
        : testkit::TestWorld(STACKSERVE_TEST_FIXTURES "/kitchen") {
        resetLevelState();
        loadSceneFile(scene);
    }
    // No step of the kitchen may fail quietly: every error in the log fails the test.
    ~KitchenWorld() {
        for (const host::LogEntry& e : log_.entries())
            if (e.level == host::LogLevel::Error) ADD_FAILURE() << "error in the log: " << e.message;
    }
    KitchenWorld(const KitchenWorld&) = delete;
    KitchenWorld& operator=(const KitchenWorld&) = delete;

    // The kitchen scene has no level controller: what its set-up resets, and no plate behaviour
    // (which would raise the plate flag at its creation), so the bin's watch keeps still.
    static void resetLevelState() {
        levelState.startLevel();
        levelState.canDeliverOrder = false;
    }
    // What the level loop does at the start of each frame.
    static void refreshFullFlag() { levelState.refreshQueueIsFull(); }

    // Live, active objects with exactly this name.
    int count(const std::string& name) {
        int n = 0;
        for (host::Object* o : world().allObjects())
            if (o->name() == name && o->activeInHierarchy() && !o->isDestroyed()) ++n;
        return n;
    }
    host::Object* find(const std::string& name) { return world().find(name); }

    host::Vec3 positionOf(const std::string& name) { return object(name).position(); }
    host::Color colourOf(const std::string& name) {
        return object(name).require<host::Renderer>().sharedMaterial()->color;
    }
    GrillController& grill() { return object("Grill").require<GrillController>(); }
    CoffeeMakerController& coffeeMaker() { return object("CoffeeMaker").require<CoffeeMakerController>(); }

    // Press a source, carry what it gives to a world point and let go there.
    void carry(const std::string& source, host::Vec3 to) {
        pressOn(source);
        moveToWorld(to);
        release();
    }
    // Carries a ready item from its source onto the plate, then waits out the source's cool-down.
    void stack(const std::string& source) {
        carry(source, positionOf("Plate"));
        waitSeconds(1.0);
    }
    // Drops a raw patty on the grill, next to it.
    void pattyOnGrill() { carry("PattySource", positionOf("Grill") + host::Vec3{0.3f, 0, 0}); }
    // Presses an item lying somewhere (on the grill or the coffee maker), carries it and lets go.
    void pickUpAndCarry(const std::string& item, host::Vec3 to) {
        pressOn(item);
        moveToWorld(to);
        release();
    }

private:
    host::LogCapture log_;
};

inline bool near(host::Vec3 a, host::Vec3 b, float eps = 1e-4f) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}

}  // namespace kitchen_test
