// The candy jar: stock, taking a candy, buying more.
#include "customers/candy_mover.h"
#include "customers/dining_world.h"

using namespace customerstest;

namespace {

std::string stockText(Dining& d) { return d.tw.object("CandyJar/Count").require<host::TextMesh>().text; }
float iconAlpha(Dining& d) {
    return d.tw.object("CandyJar/Icon").require<host::Renderer>().sharedMaterial()->color.a;
}
bool buyButtonShown(Dining& d) { return d.tw->find("CandyJar/BuyMore") != nullptr; }
int candiesInPlay(Dining& d) { return int(d.tw->findAllWithTag("deliveryCandy").size()); }

CustomerController& seatedCustomer(Dining& d) {
    CustomerController& c = d.spawn();
    d.seat(c);
    return c;
}

// Five rounds because a level starts with five candies. The wait after each lets the jar give out
// again; without it the next press is ignored and stock is left over. A failed ASSERT leaves only
// this helper, not the test that called it.
void emptyTheJar(Dining& d, CustomerController& c) {
    for (int i = 0; i < 5; ++i) {
        d.dragCandyTo(c.object().position());
        d.tw.waitSeconds(0.25);
    }
    ASSERT_EQ(CandyController::availableCandy, 0);
}

}  // namespace

TEST(CandyJar, StartsEachLevelWithFive) {
    // availableCandy is static and outlives a world, so the start of the level has to overwrite
    // the 0 left here.
    CandyController::availableCandy = 0;  // what the last level left
    Dining next;
    next.tw.frame();
    EXPECT_EQ(CandyController::availableCandy, 5);
    EXPECT_EQ(stockText(next), "x5");
    EXPECT_EQ(iconAlpha(next), 1.0f);
    EXPECT_FALSE(buyButtonShown(next));
}

TEST(CandyJar, TakingACandyLeavesTheStockAloneUntilItIsDelivered) {
    Dining d;
    CustomerController& c = seatedCustomer(d);
    d.tw.pressOn("CandyJar");
    ASSERT_EQ(candiesInPlay(d), 1);
    host::Object& candy = *d.tw->findWithTag("deliveryCandy");
    EXPECT_EQ(candy.name(), "DeliveryCandy");
    EXPECT_FALSE(candy.require<host::BoxCollider>().enabled);
    EXPECT_TRUE(near(candy.localScale(), {1.3f, 1.3f, 0.001f}));
    EXPECT_TRUE(CandyController::canDeliverCandy);
    EXPECT_TRUE(IngredientsController::itemIsInHand);
    // The count drops in the release over the customer, not here, so a candy lost on the way costs
    // no stock.
    EXPECT_EQ(CandyController::availableCandy, 5);
    d.tw.moveToWorld(c.object().position());
    EXPECT_NEAR(candy.position().x, c.object().position().x, 1e-3);
    EXPECT_EQ(candy.position().z, -0.5f);
    d.tw.release();
    EXPECT_EQ(CandyController::availableCandy, 4);
    EXPECT_FALSE(CandyController::canDeliverCandy);
    // The candy object and the stock text are looked at after one more frame, whereas the count
    // and the flag change within the release.
    d.tw.frame();
    EXPECT_EQ(candiesInPlay(d), 0);
    EXPECT_EQ(stockText(d), "x4");
}

TEST(CandyJar, ACandyDroppedAwayFromEveryoneIsLost) {
    Dining d;
    CustomerController& c = seatedCustomer(d);
    c.currentCustomerPatience = 10;
    // 3.5 units below the customer is too far to count as delivered. The patience is set to 10 to
    // show that the miss does not raise it; 0.1 allows for the time the drag takes.
    d.dragCandyTo(c.object().position() + host::Vec3{0, -3.5f, 0});
    EXPECT_FALSE(c.isCloseEnoughToCandy);
    EXPECT_EQ(CandyController::availableCandy, 5);
    EXPECT_NEAR(c.currentCustomerPatience, 10, 0.1f);
    d.tw.frame();
    EXPECT_EQ(candiesInPlay(d), 0);
}

TEST(CandyJar, TwoTapsWithinAQuarterSecondTakeOneCandy) {
    Dining d;
    levelState.inputMode = InputMode::Drag;  // a release over the jar drops the candy at once
    d.tw.tapOn("CandyJar");  // taken and dropped at once
    d.tw.pressOn("CandyJar");  // 0.04 s after the first
    EXPECT_EQ(candiesInPlay(d), 0);
    d.tw.release();
    // The press 0.04 s after the take is ignored because canCreate is still false; it turns true
    // again within the 0.25 s waited here, and then a press gives a candy.
    EXPECT_FALSE(d.jar().canCreate);
    d.tw.waitSeconds(0.25);
    EXPECT_TRUE(d.jar().canCreate);
    d.tw.pressOn("CandyJar");
    EXPECT_EQ(candiesInPlay(d), 1);
    d.tw.release();
}

TEST(CandyJar, NoCandyWhileSomethingElseIsHeldOrAfterTheLevelEnded) {
    Dining d;
    IngredientsController::itemIsInHand = true;
    d.tw.pressOn("CandyJar");
    EXPECT_EQ(candiesInPlay(d), 0);
    d.tw.release();
    MainGameController::gameIsFinished = true;
    d.tw.pressOn("CandyJar");
    EXPECT_EQ(candiesInPlay(d), 0);
    d.tw.release();
}

TEST(CandyJar, AnEmptyJarShowsTheBuyButtonAFrameLater) {
    Dining d;
    CustomerController& c = seatedCustomer(d);
    emptyTheJar(d, c);
    EXPECT_EQ(stockText(d), "x0");
    EXPECT_EQ(iconAlpha(d), 0.5f);
    EXPECT_TRUE(d.jar().canBuyCandy);
    EXPECT_TRUE(buyButtonShown(d));
    d.tw.pressOn("CandyJar");
    EXPECT_EQ(candiesInPlay(d), 0);
    d.tw.release();
}

TEST(CandyJar, TheBuyButtonFollowsTheStockOneFrameLate) {
    Dining d;
    d.tw.frame();
    // Written directly, the stock falls between two frames, so the lag can be counted: the icon
    // fades in the first frame after it and the button shows in the second.
    CandyController::availableCandy = 0;
    d.tw.frame();  // the icon sees it; the button is shown from the stock display of the next frame
    EXPECT_EQ(iconAlpha(d), 0.5f);
    EXPECT_FALSE(buyButtonShown(d));
    d.tw.frame();
    EXPECT_TRUE(buyButtonShown(d));
}

// The pack costs 5 x candyPrice and is sold only when the balance covers that price.
TEST(CandyJar, BuyingFiveCandiesCostsFiveTimesThePrice) {
    struct Case {
        int price;
        int balance;
        bool bought;
        int after;
    };
    // At price 20 the pack costs 100: 99 is refused and kept, exactly 100 is enough and leaves 0,
    // and 130 leaves 30. At price 30 the pack costs 150, so a balance of 100 fails.
    const Case cases[] = {{20, 99, false, 99}, {20, 100, true, 0}, {20, 130, true, 30},
                          {30, 100, false, 100}, {30, 150, true, 0}, {10, 60, true, 10}};
    for (const Case& k : cases) {
        Dining d;
        CustomerController& c = seatedCustomer(d);
        d.jar().candyPrice = k.price;
        emptyTheJar(d, c);
        // Set after the jar is emptied, so that nothing earned while handing out candies can
        // change the balance under test.
        MainGameController::totalMoneyMade = k.balance;
        host::LogCapture logs;
        d.tw.tapOn("CandyJar/BuyMore");
        std::string what = std::to_string(k.price) + " a candy, balance " + std::to_string(k.balance);
        EXPECT_EQ(logs.contains("Bought 5 candy!"), k.bought) << what;
        EXPECT_EQ(CandyController::availableCandy, k.bought ? 5 : 0) << what;
        EXPECT_EQ(MainGameController::totalMoneyMade, k.after) << what;
        host::Object* text = d.floatingText("-$" + std::to_string(5 * k.price));
        EXPECT_EQ(text != nullptr, k.bought) << what;
        if (text) {
            EXPECT_NEAR(text->position().x, d.tw.object("CandyJar").position().x + 3, 1e-4);
        }
        if (k.bought) {
            d.tw.frame();
            EXPECT_EQ(stockText(d), "x5");
            EXPECT_FALSE(buyButtonShown(d));
        }
    }
}

// The flag is set before the scene loads and is static, so it is set back at the end for the tests
// that follow.
TEST(CandyJar, IsHiddenInLevelsWithoutCandy) {
    MainGameController::canUseCandy = false;
    testkit::TestWorld tw(kContent);
    tw.loadScene("Dining");
    tw->time().setTargetFrameRate(50);
    tw.frame();
    EXPECT_EQ(tw->find("CandyJar"), nullptr);
    tw.press(tw.screenPointOfWorld({-6, -1.5f, 0}));
    EXPECT_TRUE(tw->findAllWithTag("deliveryCandy").empty());
    tw.release();
    MainGameController::canUseCandy = true;
}
