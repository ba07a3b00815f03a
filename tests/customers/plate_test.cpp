// Dragging the serving plate: back to rest, into the trash bin, or to a customer.
#include "customers/dining_world.h"

using namespace customerstest;

namespace {

host::Vec3 binPosition(Dining& d) { return d.tw.object("TrashBin").position(); }
TrashBinController& bin(Dining& d) { return d.tw.object("TrashBin").require<TrashBinController>(); }

}  // namespace

TEST(ServingPlate, AnEmptyPlateDoesNotMove) {
    Dining d;
    d.tw.pressOn("ServingPlate");
    d.tw.moveToWorld({3, 1, 0});
    EXPECT_TRUE(near(d.plate().position(), d.plateController().initialPosition));
    d.tw.release();
}

TEST(ServingPlate, FollowsTheFingerHalfTransparentWithItsLoad) {
    Dining d;
    d.loadPlate({3, 1});
    d.tw.pressOn("ServingPlate");
    d.tw.moveToWorld({3, 1, 0});
    host::Vec3 p = d.plate().position();
    EXPECT_NEAR(p.x, 3, 1e-3);
    EXPECT_NEAR(p.y, 1, 1e-3);
    EXPECT_EQ(p.z, -0.5f);
    EXPECT_EQ(d.plate().require<host::Renderer>().sharedMaterial()->color.a, 0.5f);
    // The stacked items ride along as its children.
    for (host::Object* item : d.tw->findAllWithTag("deliveryQueueItem")) EXPECT_EQ(item->parent(), &d.plate());
    d.tw.release();
}

TEST(ServingPlate, DroppedWhereNobodyIsItFliesBackWithItsLoad) {
    Dining d;
    CustomerController& c = d.spawn();
    d.seat(c);
    d.loadPlate({3, 1, 2});
    host::LogCapture logs;
    d.dragPlateTo({2, -3, 0});
    EXPECT_TRUE(logs.contains("Back to where we belong"));
    EXPECT_TRUE(near(d.plate().position(), d.plateController().initialPosition));
    EXPECT_EQ(d.plate().require<host::Renderer>().sharedMaterial()->color.a, 1.0f);
    EXPECT_EQ(MainGameController::deliveryQueueItemsContent, (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_EQ(MainGameController::deliveryQueueItems, 3);
    d.tw.frame();
    EXPECT_EQ(d.tw->findAllWithTag("deliveryQueueItem").size(), 3u);
    EXPECT_EQ(MainGameController::totalMoneyMade, 0);
    EXPECT_FALSE(c.isLeaving);
}

TEST(ServingPlate, WithNoCustomerAtAllItStillReturns) {
    Dining d;
    d.loadPlate({3});
    host::LogCapture logs;
    d.dragPlateTo({-1, 1, 0});
    EXPECT_TRUE(logs.contains("Back to where we belong"));
    EXPECT_TRUE(near(d.plate().position(), d.plateController().initialPosition));
    EXPECT_EQ(MainGameController::deliveryQueueItems, 1);
}

TEST(ServingPlate, ThrownIntoTheBinItCostsTheTrashLoss) {
    Dining d;
    // The trash loss is the same for the whole run (nothing resets it): put it back afterwards.
    struct Restore { ~Restore() { MainGameController::globalTrashLoss = 15; } } restore;
    MainGameController::globalTrashLoss = 10;
    MainGameController::totalMoneyMade = 5;
    d.loadPlate({3, 1, 2});
    d.dragPlateTo(binPosition(d));
    EXPECT_EQ(MainGameController::totalMoneyMade, -5);
    EXPECT_EQ(MainGameController::deliveryQueueItems, 0);
    EXPECT_FALSE(MainGameController::deliveryQueueIsFull);
    EXPECT_TRUE(MainGameController::deliveryQueueItemsContent.empty());
    host::Object* text = d.floatingText("- $10");
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->position().x, binPosition(d).x, 1e-4);
    EXPECT_NEAR(text->position().z, binPosition(d).z - 0.8f, 1e-4);
    auto& audio = d.plate().require<host::AudioSource>();
    EXPECT_EQ(audio.clip, d.plateController().trashSfx);
    EXPECT_TRUE(audio.isPlaying());
    d.tw.frame();
    EXPECT_TRUE(d.tw->findAllWithTag("deliveryQueueItem").empty());
}

// A plate a customer took is never charged as trash, even with the bin in reach at the release.
TEST(ServingPlate, APlateACustomerTookIsNotChargedAsTrash) {
    Dining d;
    d.prototype().availableProducts.resize(1);
    CustomerController& c = d.spawnOrdering(Order::ProductOnly);
    d.seat(c);
    c.object().setPosition(binPosition(d) + host::Vec3{0, 1.2f, 0});
    d.loadPlate({3, 1, 2});
    host::LogCapture logs;
    d.dragPlateTo(binPosition(d) + host::Vec3{0, 0.8f, 0});
    ASSERT_TRUE(bin(d).isCloseEnoughToTrashbin);
    ASSERT_TRUE(logs.contains("Order is correct."));
    int paid = 0;
    for (auto& m : logs.messages())
        if (m.rfind("FinalMoney: ", 0) == 0) paid = std::stoi(m.substr(12));
    EXPECT_GT(paid, 100);
    EXPECT_EQ(MainGameController::totalMoneyMade, paid);
    EXPECT_EQ(d.floatingTexts("- $15"), 0);
    EXPECT_NE(d.plate().require<host::AudioSource>().clip, d.plateController().trashSfx);
}

TEST(ServingPlate, APickWithinAQuarterSecondOfADropDoesNothing) {
    Dining d;
    d.loadPlate({3});
    d.dragPlateTo({2, -3, 0});
    EXPECT_FALSE(PlateController::canDeliverOrder);
    d.tw.pressOn("ServingPlate");  // 0.02 s after the drop
    d.tw.moveToWorld({2, 1, 0});
    EXPECT_TRUE(near(d.plate().position(), d.plateController().initialPosition));
    d.tw.release();
    d.tw.waitSeconds(0.25);
    EXPECT_TRUE(PlateController::canDeliverOrder);
    d.tw.pressOn("ServingPlate");
    d.tw.moveToWorld({2, 1, 0});
    EXPECT_NEAR(d.plate().position().x, 2, 1e-3);
    d.tw.release();
}

TEST(ServingPlate, CannotBePickedWhileSomethingElseIsHeld) {
    Dining d;
    d.loadPlate({3});
    IngredientsController::itemIsInHand = true;
    d.tw.pressOn("ServingPlate");
    d.tw.moveToWorld({2, 1, 0});
    EXPECT_TRUE(near(d.plate().position(), d.plateController().initialPosition));
    d.tw.release();
}

// On a phone every frame of a moving finger over the plate is a press and starts another drag;
// the plate still delivers once.
TEST(ServingPlate, AMovingTouchDeliversOnlyOnce) {
    Dining d;
    d.prototype().availableProducts.resize(1);
    CustomerController& c = d.spawnOrdering(Order::ProductOnly);
    d.seat(c);
    d.loadPlate({3, 1, 2});
    host::Vec2 onPlate = d.tw.screenPointOf("ServingPlate");
    host::Vec2 onCustomer = d.tw.screenPointOfWorld(c.object().position());
    auto touch = [&](host::TouchPhase phase, host::Vec2 at, bool down, bool held, bool up) {
        host::InputState in;
        in.touches.push_back({phase, at});
        if (phase == host::TouchPhase::Ended) in.touches.clear();
        in.mouseDown = down;
        in.mouseHeld = held;
        in.mouseUp = up;
        in.mousePosition = at;
        d.tw->setInput(in);
        d.tw->step();
    };
    host::LogCapture logs;
    touch(host::TouchPhase::Began, onPlate, true, true, false);
    touch(host::TouchPhase::Moved, onPlate, false, true, false);
    touch(host::TouchPhase::Moved, onPlate, false, true, false);
    touch(host::TouchPhase::Moved, onCustomer, false, true, false);
    touch(host::TouchPhase::Stationary, onCustomer, false, true, false);
    touch(host::TouchPhase::Ended, onCustomer, false, false, true);
    EXPECT_EQ(logs.count("Order is correct."), 1);
    EXPECT_EQ(logs.count("Back to where we belong"), 1);
}

TEST(TrashBin, TheLidOpensWhileThePlateIsNearerThanTwo) {
    struct Case {
        float distance;
        bool open;
    };
    for (Case k : {Case{1.9f, true}, Case{2.0f, false}}) {
        Dining d;
        d.loadPlate({3});
        d.tw.pressOn("ServingPlate");
        d.tw.moveToWorld(binPosition(d) + host::Vec3{0, 2, 0});
        // Straight in front of the bin at the wanted distance (the plate is held at z = -0.5).
        host::Vec3 held = d.plate().position();
        host::Object& binObject = d.tw.object("TrashBin");
        binObject.setPosition({held.x, held.y, held.z + k.distance});
        d.tw.frame();
        EXPECT_EQ(bin(d).isCloseEnoughToTrashbin, k.open) << k.distance;
        EXPECT_EQ(binObject.require<host::Renderer>().sharedMaterial()->mainTexture, bin(d).state[k.open ? 1 : 0]);
        d.tw.release();
        EXPECT_EQ(MainGameController::deliveryQueueItems, k.open ? 0 : 1) << k.distance;
        EXPECT_EQ(MainGameController::totalMoneyMade, k.open ? -15 : 0) << k.distance;
    }
}

TEST(TrashBin, AfterADropTheFlagHoldsForAQuarterSecond) {
    Dining d;
    d.loadPlate({3});
    d.dragPlateTo(binPosition(d));
    EXPECT_TRUE(bin(d).isCloseEnoughToTrashbin);
    d.tw.waitSeconds(0.2);
    EXPECT_TRUE(bin(d).isCloseEnoughToTrashbin);
    d.tw.waitSeconds(0.1);
    EXPECT_FALSE(bin(d).isCloseEnoughToTrashbin);
    EXPECT_EQ(d.tw.object("TrashBin").require<host::Renderer>().sharedMaterial()->mainTexture, bin(d).state[0]);
}

TEST(TrashBin, TheDoorStateShowsOpenOnlyForOne) {
    Dining d;
    auto& b = bin(d);
    auto shown = [&] { return d.tw.object("TrashBin").require<host::Renderer>().sharedMaterial()->mainTexture; };
    for (int state : {1, 0, 2, -1, 1}) {
        b.updateDoorState(state);
        EXPECT_EQ(shown(), b.state[state == 1 ? 1 : 0]) << state;
    }
}

// A press on a source with the plate full shakes the plate; a drag of the plate started
// mid-shake takes it over: the plate follows the finger and is not pulled back at the end.
TEST(ServingPlate, ADragStartedWhileThePlateShakesTakesItOver) {
    Dining d;
    d.loadPlate({3, 1, 2, 3, 1, 2});
    MainGameController::deliveryQueueIsFull = true;
    const host::Vec3 rest = d.plate().position();
    d.tw.pressOn("BunSource");
    d.tw.frame();
    EXPECT_FALSE(near(d.plate().position(), rest));  // shaking
    d.tw.release();
    d.tw.pressOn("ServingPlate");
    d.tw.moveToWorld({2, 0, 0});
    const host::Vec3 held = d.plate().position();
    for (int i = 0; i < 20; ++i) {  // past the shake's end
        d.tw.frame();
        EXPECT_TRUE(near(d.plate().position(), held)) << "frame " << i;
    }
}
