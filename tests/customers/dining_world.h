// The dining room to play in tests: the small scene under tests/fixtures/customers (camera,
// serving plate, trash bin, candy jar, one ingredient source, which clears the hand flag at
// every release as in the real kitchen, and ready cola and coffee sources). Customers are cloned at the entrance exactly as the
// level does, with a seat handed over right after the cloning call.
//
// "Restaurant" adds the level controller with one seat at x = -3 that spawns real customers.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/settings_keys.h"
#include "common/text_mesh_controller.h"
#include "customers/candy_controller.h"
#include "customers/customer_controller.h"
#include "customers/plate_controller.h"
#include "kitchen/ingredients_controller.h"
#include "kitchen/side_requests_controller.h"
#include "kitchen/trash_bin_controller.h"
#include "level/main_game_controller.h"
#include "testkit/test_world.h"

namespace customerstest {

inline const std::string kContent = STACKSERVE_TEST_FIXTURES "/customers";
inline const std::string kCustomer = "templates/customer.json";
inline constexpr host::Vec3 kSeat{-3, 0.8f, 0.2f};

inline host::WorldConfig withSeed(std::uint64_t seed) {
    host::WorldConfig config;
    config.seed = seed;
    return config;
}

// What a customer's draw came out as.
enum class Order { ProductOnly, ProductAndSide, DrinkOnly };

inline Order orderOf(const CustomerController& c) {
    if (c.isOnlyAskingForDrink) return Order::DrinkOnly;
    return c.customerSideReq == -1 ? Order::ProductOnly : Order::ProductAndSide;
}

class Dining {
public:
    explicit Dining(host::WorldConfig config = {}, const std::string& scene = "Dining", double frameDelta = 0.02)
        : tw(kContent, config) {
        // The dining room has no level controller of its own ("Restaurant" has one): the fixture
        // runs the level set-up's reset and plays in free play, where candy is allowed.
        levelState.startLevel();
        levelState.canUseCandy = true;
        tw->setFixedDelta(frameDelta);
        tw.loadScene(scene);
        tw->time().setTargetFrameRate(50);  // as the level's controller sets it (a load resets it)
    }

    // --- customers --------------------------------------------------------------------------
    // The template's controller: tests change its editor values before cloning.
    CustomerController& prototype(const std::string& path = kCustomer) {
        return tw.files().loadTemplate(tw.world(), path).require<CustomerController>();
    }
    // A customer cloned at the entrance, told its seat right after the cloning call.
    CustomerController& spawn(host::Vec3 seat = kSeat, int seatIndex = 0, const std::string& path = kCustomer) {
        host::Object& original = tw.files().loadTemplate(tw.world(), path);
        host::Object& o = tw->instantiate(original, MainGameController::entrance, host::Quat::euler(0, 180, 0));
        auto& c = o.require<CustomerController>();
        c.mySeat = seatIndex;
        c.destination = seat;
        return c;
    }
    // Draws customers until one orders what is asked for; the others are sent away unseen.
    CustomerController& spawnOrdering(Order wanted, host::Vec3 seat = kSeat, int seatIndex = 0) {
        for (int tries = 0; tries < 200; ++tries) {
            CustomerController& c = spawn(seat, seatIndex);
            if (orderOf(c) == wanted) {
                tw.frame();  // the others are removed
                return c;
            }
            tw->destroy(c.object());
        }
        throw std::runtime_error("no customer drew the wanted order in 200 tries");
    }
    void seat(CustomerController& c) {
        for (int guard = 0; !c.isOnSeat && guard < 5000; ++guard) tw.frame();
        ASSERT_TRUE(c.isOnSeat);
    }
    int customerCount() { return int(tw->findAllWithTag("customer").size()); }

    // Plays frames until `seconds` of game time have passed since the customer's creation,
    // less `framesBefore` frames (the frames a pointer gesture still takes).
    void playUntilSinceCreation(const CustomerController& c, double seconds, int framesBefore = 0) {
        double dt = tw->fixedDelta();
        long left = std::lround((double(c.creationTime) + seconds - tw->time().timeExact()) / dt) - framesBefore;
        tw.frames(int(left));
    }

    // --- the plate --------------------------------------------------------------------------
    host::Object& plate() { return tw.object("ServingPlate"); }
    PlateController& plateController() { return plate().require<PlateController>(); }
    // Stacks items on the plate as landed ingredients leave it: the IDs in the queue and one
    // "deliveryQueueItem" child per item.
    void loadPlate(const std::vector<std::int32_t>& ids) {
        for (std::int32_t id : ids) {
            host::Object& item = tw->createObject("stacked-" + std::to_string(id));
            item.setTag("deliveryQueueItem");
            item.setParent(&plate(), false);
            MainGameController::deliveryQueueItemsContent.push_back(id);
            ++MainGameController::deliveryQueueItems;
        }
    }
    // Presses the plate, drags it to a world point and lets go (three frames).
    void dragPlateTo(host::Vec3 world) {
        tw.pressOn("ServingPlate");
        tw.moveToWorld(world);
        tw.release();
    }
    void deliverPlateTo(const CustomerController& c) { dragPlateTo(c.object().position()); }

    // --- candy ------------------------------------------------------------------------------
    CandyController& jar() { return tw.object("CandyJar").require<CandyController>(); }
    void dragCandyTo(host::Vec3 world) {
        tw.pressOn("CandyJar");
        tw.moveToWorld(world);
        tw.release();
    }

    // --- side requests ------------------------------------------------------------------------
    // Takes the customer's wanted drink (or another one) from its source and drops it at a point.
    void dragSideRequestTo(int sideIndex, host::Vec3 world) {
        tw.pressOn(sideIndex == 0 ? "ColaSource" : "CoffeeSource");
        tw.moveToWorld(world);
        tw.release();
    }

    int floatingTexts(const std::string& text) {
        int n = 0;
        for (host::Object* o : tw->allObjects())
            if (auto* t = o->get<TextMeshController>(); t && t->myText == text && !o->isDestroyed()) ++n;
        return n;
    }
    host::Object* floatingText(const std::string& text) {
        for (host::Object* o : tw->allObjects())
            if (auto* t = o->get<TextMeshController>(); t && t->myText == text && !o->isDestroyed()) return o;
        return nullptr;
    }

    testkit::TestWorld tw;
};

inline bool near(host::Vec3 a, host::Vec3 b, float eps = 1e-4f) { return host::Vec3::distance(a, b) < eps; }

}  // namespace customerstest
