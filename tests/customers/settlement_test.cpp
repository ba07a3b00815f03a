// Paying and leaving.
#include "customers/dining_world.h"

using namespace customerstest;

namespace {

CustomerController& seatedBurgerCustomer(Dining& d) {
    d.prototype().availableProducts.resize(1);  // the Burger: price 100, stacked (3, 1, 2)
    CustomerController& c = d.spawnOrdering(Order::ProductOnly);
    d.seat(c);
    return c;
}

void ownShopItems(Dining& d, std::vector<int> values) {
    for (std::size_t i = 0; i < values.size(); ++i) d.tw.settings().setInt(settings_keys::shopItem(int(i) + 1), values[i]);
}

}  // namespace

// The plate's release is the third frame of the drag, so the gesture starts three frames
// before the moment of payment.
TEST(Settlement, PaysPricePlusTimeLeftPlusUpgrades) {
    struct Case {
        double settledAfter;
        std::vector<int> shopItems;
        double frameDelta;
        int payment;
    };
    const Case cases[] = {
        {12.4, {}, 0.02, 118},         // 17.6 s left: 18
        {12.4, {1, 1, 1}, 0.02, 133},  // + 2 + 5 + 8
        {12.4, {0, 2, 0}, 0.02, 118},  // only exactly 1 counts as owned
        {12.4, {0, 1, 0}, 0.02, 123},
        // Ties go to the even neighbour; quarter-second frames keep the times exact.
        {27.5, {}, 0.25, 102},  // 2.5 left: 2
        {26.5, {}, 0.25, 104},  // 3.5 left: 4
    };
    for (const Case& k : cases) {
        Dining d({}, "Dining", k.frameDelta);
        ownShopItems(d, k.shopItems);
        CustomerController& c = seatedBurgerCustomer(d);
        d.loadPlate({3, 1, 2});
        d.playUntilSinceCreation(c, k.settledAfter, 3);
        host::LogCapture logs;
        d.deliverPlateTo(c);
        EXPECT_NEAR(d.tw->time().timeExact() - c.creationTime, k.settledAfter, 1e-4);
        EXPECT_TRUE(logs.contains("FinalMoney: " + std::to_string(k.payment))) << k.settledAfter << " s";
        EXPECT_EQ(MainGameController::totalMoneyMade, k.payment) << k.settledAfter << " s";
    }
}

// Candy keeps the customer waiting past its patience; the time bonus goes negative.
TEST(Settlement, AfterFortyFiveSecondsTheTimeBonusIsNegative) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d);
    d.playUntilSinceCreation(c, 20);
    d.dragCandyTo(c.object().position());
    ASSERT_NEAR(c.currentCustomerPatience, 30, 0.1f);
    d.loadPlate({3, 1, 2});
    d.playUntilSinceCreation(c, 45, 3);
    ASSERT_FALSE(c.isLeaving);
    d.deliverPlateTo(c);
    EXPECT_EQ(MainGameController::totalMoneyMade, 85);
}

// While the goal card or the guide holds the level, the level counts the held seconds; none of
// them is waiting the player made a customer do, for any customer present.
TEST(Settlement, SecondsTheLevelWasHeldAreNotWaited) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d);
    d.playUntilSinceCreation(c, 2);
    levelState.heldSeconds += 10;  // what the level adds up while it is held
    d.loadPlate({3, 1, 2});
    d.playUntilSinceCreation(c, 12.4, 3);
    d.deliverPlateTo(c);
    EXPECT_EQ(MainGameController::totalMoneyMade, 128);  // 2.4 s waited: 27.6 left, 28
}

TEST(Settlement, ThePaymentFloatsUpAboveTheCustomersHead) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d);
    d.loadPlate({3, 1, 2});
    d.deliverPlateTo(c);
    int paid = MainGameController::totalMoneyMade;
    // In the trash cost's form ("- $15"), readable at a glance.
    host::Object* text = d.floatingText("+ $" + std::to_string(paid));
    ASSERT_NE(text, nullptr);
    // Cloned above the customer's head, in front of it: (0, 1.1, -0.8); it has risen since.
    EXPECT_NEAR(text->position().x, c.object().position().x, 1e-4);
    EXPECT_GT(text->position().y, c.object().position().y + 1.1f - 1e-4);
    EXPECT_NEAR(text->position().z, c.object().position().z - 0.8f, 1e-4);
    EXPECT_EQ(text->rotation().w, 1.0f);
    auto& audio = c.object().require<host::AudioSource>();
    EXPECT_EQ(audio.clip, c.orderIsOkSfx);
    EXPECT_TRUE(audio.isPlaying());
}

TEST(Settlement, APaidCustomerPaysOnceAndWalksOut) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d);
    d.loadPlate({3, 1, 2});
    d.deliverPlateTo(c);
    int paid = MainGameController::totalMoneyMade;
    d.tw.frames(10);
    EXPECT_EQ(MainGameController::totalMoneyMade, paid);
    EXPECT_EQ(c.moodIndex, CustomerController::Pleased);
}

// The bar and bubble rest at the scales they pop to (0.8 and 0.95 wide).
TEST(Leaving, TheBarAndBubblePopThenShrinkAway) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d);
    host::Object& bar = *c.patienceBarBG;
    host::Object& bubble = *c.requestBubble;
    double start = d.tw->time().timeExact();
    auto until = [&](double t) { d.tw.waitSeconds(start + t - d.tw->time().timeExact()); };
    c.OrderIsIncorrect();
    EXPECT_LT(bar.localScale().x, 0.75f);  // the pop starts from 0.7 at once
    until(0.1);
    EXPECT_NEAR(bar.localScale().x, 0.8f, 0.01f);
    EXPECT_EQ(bubble.localScale().x, 0.95f);  // its turn comes 0.3 s later
    until(0.34);
    EXPECT_GT(bubble.localScale().x, 0.75f);
    EXPECT_LT(bubble.localScale().x, 0.95f);
    until(0.7);
    EXPECT_FALSE(bar.activeSelf());  // shrunk to 0.01 in about half a second
    EXPECT_NEAR(bar.localScale().x, 0.01f, 1e-5);
    EXPECT_TRUE(bubble.activeSelf());
    until(1.0);
    EXPECT_FALSE(bubble.activeSelf());
    EXPECT_FALSE(c.patienceBarFG->activeInHierarchy());  // part of the bar
}

TEST(Leaving, WalksOutAfterThePopAndIsGoneAtTenFreeingItsSeat) {
    Dining d({}, "Restaurant");
    auto& level = d.tw.object("GameController").require<MainGameController>();
    d.tw.waitSeconds(2.05);  // the level's opening wait: its first customer comes in
    auto customers = d.tw->findAllWithTag("customer");
    ASSERT_EQ(customers.size(), 1u);
    CustomerController& c = customers[0]->require<CustomerController>();
    EXPECT_FALSE(level.availableSeatForCustomers[0]);
    d.seat(c);
    double start = d.tw->time().timeExact();
    c.OrderIsIncorrect();
    float x = c.object().position().x;
    d.tw.waitSeconds(0.68);
    EXPECT_EQ(c.object().position().x, x);  // still popping
    d.tw.waitSeconds(0.06);
    EXPECT_GT(c.object().position().x, x);
    host::ObjectRef gone = c.object().ref();
    while (gone && !gone->isDestroyed()) {
        d.tw.frame();
        if (gone && !gone->isDestroyed()) {
            EXPECT_FALSE(level.availableSeatForCustomers[0]);
        }
    }
    // 13 units at 3 a second after the 0.7 s pop: the seat is free in the frame it reaches x = 10.
    EXPECT_NEAR(d.tw->time().timeExact() - start, 0.7 + 13.0 / 3.0, 0.1);
    EXPECT_TRUE(level.availableSeatForCustomers[0]);
    d.tw.frame();
    EXPECT_FALSE(gone);
}

// A customer walking out takes nothing more: a wrong plate goes back and changes nothing.
TEST(Leaving, AWrongItemWhileWalkingOutIsNotTaken) {
    Dining d;
    CustomerController& c = seatedBurgerCustomer(d);
    c.currentCustomerPatience = 0.01f;
    d.tw.frames(3);
    ASSERT_TRUE(c.isLeaving);
    EXPECT_EQ(c.moodIndex, CustomerController::Impatient);
    d.tw.waitSeconds(1);
    float x = c.object().position().x;
    d.loadPlate({1});
    d.deliverPlateTo(c);
    EXPECT_EQ(c.moodIndex, CustomerController::Impatient);
    EXPECT_NE(c.object().require<host::AudioSource>().clip, c.orderIsNotOkSfx);
    EXPECT_EQ(MainGameController::deliveryQueueItems, 1);
    // One walk only: three frames at 3 units a second.
    EXPECT_NEAR(c.object().position().x - x, 3 * 0.06f, 1e-3);
}
