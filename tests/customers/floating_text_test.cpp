// The floating money text: grows and rises by frames, then holds for 2 s of game time.
#include "customers/dining_world.h"

using namespace customerstest;

namespace {

const std::string kText = "templates/floating_text.json";

host::Object& showText(Dining& d, const std::string& text, host::Vec3 scale = {1, 1, 1}) {
    host::Object& original = d.tw.files().loadTemplate(d.tw.world(), kText);
    original.setLocalScale(scale);
    TextMeshController::show(d.tw.world(), original.ref(), {1, 2, -1}, text, "test");
    host::Object* shown = d.floatingText(text);
    if (!shown) throw std::runtime_error("no floating text");
    return *shown;
}

// Frames until the text has stopped growing (its local x scale has reached 2).
int framesOfGrowth(Dining& d, host::Object& text) {
    int frames = 0;
    while (text.localScale().x < 2 && frames < 1000) {
        d.tw.frame();
        ++frames;
    }
    return frames;
}

}  // namespace

TEST(FloatingText, GrowsByFramesWhateverTheirLength) {
    for (double frameDelta : {0.02, 0.25}) {
        Dining d({}, "Dining", frameDelta);
        host::Object& text = showText(d, "118");
        EXPECT_EQ(text.require<host::TextMesh>().text, "");  // shown from its first frame on
        // 1 to 2 in steps of 0.045: 23 frames, rising 0.025 each.
        EXPECT_EQ(framesOfGrowth(d, text), 23) << frameDelta;
        EXPECT_EQ(text.require<host::TextMesh>().text, "118");
        EXPECT_NEAR(text.localScale().x, 1 + 23 * 0.045f, 1e-4);
        EXPECT_NEAR(text.localScale().y, 1 + 23 * 0.045f, 1e-4);
        EXPECT_EQ(text.localScale().z, 1.0f);
        EXPECT_NEAR(text.position().y, 2 + 23 * 0.025f, 1e-4);
        EXPECT_TRUE(near(text.require<TextMeshController>().startingSize, {1, 1, 1}));
    }
}

TEST(FloatingText, HoldsForTwoSecondsOfGameTimeThenIsGone) {
    Dining d({}, "Dining", 0.25);
    host::Object& text = showText(d, "- $15");
    framesOfGrowth(d, text);
    host::ObjectRef ref = text.ref();
    float y = text.position().y;
    // From the next frame on each frame takes its delta from 2 s: eight quarter-second frames,
    // the last of which removes it.
    d.tw.frames(7);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(ref->position().y, y + 7 * 0.01f, 1e-4);
    d.tw.frame();
    EXPECT_FALSE(ref);
}

TEST(FloatingText, AlreadyBigEnoughItOnlyRisesAndGoes) {
    Dining d({}, "Dining", 0.25);
    host::Object& text = showText(d, "-$100", {2, 2, 1});
    host::ObjectRef ref = text.ref();
    float y = text.position().y;
    d.tw.frames(7);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(near(ref->localScale(), {2, 2, 1}));
    EXPECT_NEAR(ref->position().y, y + 7 * 0.01f, 1e-4);
    d.tw.frame();
    EXPECT_FALSE(ref);
}

// Paused, the per-frame growth and rise go on while the 2 s countdown stands still.
TEST(FloatingText, WhilePausedItKeepsRisingButDoesNotGo) {
    Dining d;
    host::Object& text = showText(d, "85");
    d.tw->time().setTimeScale(0);
    EXPECT_EQ(framesOfGrowth(d, text), 23);
    float y = text.position().y;
    d.tw.frames(300);
    host::ObjectRef ref = text.ref();
    ASSERT_TRUE(ref);
    EXPECT_NEAR(ref->position().y, y + 300 * 0.01f, 1e-3);
    d.tw->time().setTimeScale(1);
    d.tw.waitSeconds(2.1);
    EXPECT_FALSE(ref);
}

TEST(FloatingText, AMissingTemplateIsReportedAndNothingIsShown) {
    Dining d;
    host::LogCapture logs;
    TextMeshController::show(d.tw.world(), {}, {0, 0, 0}, "118", "Customer_123.money3dText");
    EXPECT_TRUE(logs.contains("Customer_123.money3dText is not set: no floating text for \"118\""));
    EXPECT_EQ(d.floatingText("118"), nullptr);
}

// A template without its controller would leave a bare clone on screen for good.
TEST(FloatingText, ATemplateWithoutItsControllerLeavesNoCloneBehind) {
    Dining d;
    host::Object& bare = d.tw->createObject("BareText");
    bare.add<host::TextMesh>();
    std::size_t before = d.tw->allObjects().size();
    host::LogCapture logs;
    TextMeshController::show(d.tw.world(), bare.ref(), {0, 0, 0}, "118", "Customer_123.money3dText");
    EXPECT_TRUE(logs.contains(
        "Customer_123.money3dText 'BareText' has no TextMeshController: no floating text for \"118\""));
    d.tw.frame();
    EXPECT_EQ(d.tw->allObjects().size(), before);  // the template itself stays, no clone
}

TEST(FloatingText, MoneyAmountsReadAsSignedDollars) {
    EXPECT_EQ(TextMeshController::moneyText(118), "+ $118");
    EXPECT_EQ(TextMeshController::moneyText(0), "+ $0");
    EXPECT_EQ(TextMeshController::moneyText(-15), "- $15");
}

// A customer whose template lacks its floating text still pays, once, and leaves.
TEST(FloatingText, ACustomerWithoutItStillPaysOnceAndLeaves) {
    Dining d;
    d.prototype().money3dText = {};
    d.prototype().availableProducts.resize(1);
    CustomerController& c = d.spawnOrdering(Order::ProductOnly);
    d.seat(c);
    d.loadPlate({3, 1, 2});
    host::LogCapture logs;
    d.deliverPlateTo(c);
    int paid = MainGameController::totalMoneyMade;
    EXPECT_GT(paid, 100);
    d.tw.frames(5);
    EXPECT_EQ(MainGameController::totalMoneyMade, paid);
    EXPECT_TRUE(c.isLeaving);
    EXPECT_TRUE(logs.containsSubstring(c.customerName + ".money3dText is not set"));
}
