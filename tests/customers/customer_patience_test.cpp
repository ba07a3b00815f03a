// Walking in, waiting, mood and patience.
#include <cmath>

#include "customers/dining_world.h"

using namespace customerstest;

namespace {
// The mood shows through the body material's picture; its colour is the closeness tint.
host::TextureRef bodyPicture(CustomerController& c) {
    return c.object().require<host::Renderer>().sharedMaterial()->mainTexture;
}
host::TextureRef moodPicture(CustomerController& c, int mood) { return c.customerMoods.at(std::size_t(mood))->mainTexture; }
}  // namespace

TEST(CustomerArrival, WalksRightBobbingUntilItReachesItsSeatThenShowsItsBubble) {
    Dining d;
    CustomerController& c = d.spawn({-3, 0.8f, 0.2f});
    EXPECT_FALSE(c.requestBubble->activeSelf());
    EXPECT_FALSE(c.patienceBarFG->activeSelf());
    EXPECT_FALSE(c.patienceBarBG->activeSelf());
    float lastX = c.object().position().x;
    int frames = 0;
    while (!c.isOnSeat && frames < 500) {
        d.tw.frame();
        ++frames;
        host::Vec3 p = c.object().position();
        EXPECT_NEAR(p.x - lastX, 3.0f * 0.02f, 1e-4);  // speed 3 at 50 frames per second
        float t = d.tw->time().time();
        EXPECT_NEAR(p.y, 0.8f - 0.25f + std::sin((t + c.timeVariance) * 10) * 0.125f, 1e-4);
        EXPECT_NEAR(p.z, 0.2f, 1e-6);
        EXPECT_EQ(c.requestBubble->activeSelf(), c.isOnSeat);
        lastX = p.x;
    }
    // 8 units at 0.06 a frame: the step that crosses x = -3 arrives, and nothing snaps it back.
    EXPECT_EQ(frames, 134);
    EXPECT_GE(c.object().position().x, -3.0f);
    EXPECT_LT(c.object().position().x, -3.0f + 0.06f);
    EXPECT_TRUE(c.patienceBarFG->activeInHierarchy());
    EXPECT_TRUE(c.patienceBarBG->activeSelf());
    host::Vec3 seated = c.object().position();
    d.tw.frames(20);
    EXPECT_TRUE(near(c.object().position(), seated));
}

TEST(CustomerArrival, StandsStillWhileTheGameIsPaused) {
    Dining d;
    CustomerController& c = d.spawn();
    d.tw.frames(10);
    host::Vec3 before = c.object().position();
    d.tw->time().setTimeScale(0);
    d.tw.frames(50);
    EXPECT_EQ(c.object().position().x, before.x);
    d.tw->time().setTimeScale(1);
    d.seat(c);
    float patience = c.currentCustomerPatience;
    d.tw->time().setTimeScale(0);
    d.tw.frames(50);
    EXPECT_EQ(c.currentCustomerPatience, patience);
}

// At 50 frames per second one unit drains per second: 30 units are gone about 30 s after
// arrival, and the customer is impatient from half of them on.
TEST(CustomerPatience, DrainsOneUnitASecondTurnsImpatientAtHalfAndLeavesWhenGone) {
    Dining d;
    CustomerController& c = d.spawn();
    d.seat(c);
    double arrived = d.tw->time().timeExact();

    d.tw.waitSeconds(10);
    EXPECT_NEAR(c.currentCustomerPatience, 20.0f, 0.05f);
    EXPECT_NEAR(c.patienceBarFG->localScale().x, 20.0f / 30.0f, 0.01f);
    EXPECT_EQ(c.moodIndex, CustomerController::Calm);
    EXPECT_EQ(bodyPicture(c), moodPicture(c, 0));

    d.tw.waitSeconds(4.9);
    EXPECT_EQ(c.moodIndex, CustomerController::Calm);
    d.tw.waitSeconds(0.2);
    EXPECT_EQ(c.moodIndex, CustomerController::Impatient);
    EXPECT_EQ(bodyPicture(c), moodPicture(c, 1));

    while (!c.isLeaving && d.tw->time().timeExact() - arrived < 40) d.tw.frame();
    EXPECT_NEAR(d.tw->time().timeExact() - arrived, 30.0, 0.1);
    EXPECT_LE(c.currentCustomerPatience, 0.0f);
    EXPECT_NEAR(c.patienceBarFG->localScale().x, 0.0f, 0.01f);
    EXPECT_FALSE(c.patienceBarFG->require<host::Renderer>().enabled);
    EXPECT_EQ(c.moodIndex, CustomerController::Impatient);  // the mood it left with
}

TEST(CustomerPatience, TheBarForegroundFallsAsItShrinks) {
    Dining d;
    CustomerController& c = d.spawn();
    d.seat(c);
    float startY = c.patienceBarFG->position().y;
    d.tw.waitSeconds(15);
    // 0.021 / 30 units a frame: 1.05 units over a full drain, half of it by now.
    EXPECT_NEAR(startY - c.patienceBarFG->position().y, 0.525f, 0.01f);
}

TEST(CustomerPatience, ExactlyHalfPatienceIsAlreadyImpatient) {
    struct Case {
        float patience;
        std::int32_t mood;
    };
    for (Case k : {Case{15.0f, CustomerController::Impatient}, Case{15.01f, CustomerController::Calm}}) {
        Dining d;
        CustomerController& c = d.spawn();
        d.seat(c);
        d.tw.frame();  // the drain has started
        c.currentCustomerPatience = k.patience;
        d.tw.frame();  // the mood is read before this frame's drain
        EXPECT_EQ(c.moodIndex, k.mood) << k.patience;
    }
}

TEST(CustomerPatience, CandyRefillsPatienceAndTheBar) {
    Dining d;
    CustomerController& c = d.spawn();
    d.seat(c);
    d.tw.waitSeconds(25);
    ASSERT_NEAR(c.currentCustomerPatience, 5.0f, 0.05f);
    ASSERT_EQ(c.moodIndex, CustomerController::Impatient);
    d.dragCandyTo(c.object().position());
    EXPECT_NEAR(c.currentCustomerPatience, 30.0f, 0.05f);
    EXPECT_NEAR(c.patienceBarFG->localScale().x, 1.0f, 0.01f);
    EXPECT_NEAR(c.patienceBarFG->localPosition().x, 0.0f, 0.001f);
    d.tw.frame();
    EXPECT_EQ(c.moodIndex, CustomerController::Calm);
    // The drain goes on from full.
    d.tw.waitSeconds(10);
    EXPECT_NEAR(c.currentCustomerPatience, 20.0f, 0.1f);
    EXPECT_FALSE(c.isLeaving);
}

TEST(CustomerPatience, ALeavingCustomersMoodNoLongerFollowsItsPatience) {
    Dining d;
    CustomerController& c = d.spawnOrdering(Order::ProductOnly);
    d.seat(c);
    d.loadPlate({9});
    d.deliverPlateTo(c);  // wrong: angry, leaving
    ASSERT_TRUE(c.isLeaving);
    c.currentCustomerPatience = 30;
    d.tw.frames(3);
    EXPECT_EQ(c.moodIndex, CustomerController::Angry);
    EXPECT_EQ(bodyPicture(c), moodPicture(c, 3));
}
