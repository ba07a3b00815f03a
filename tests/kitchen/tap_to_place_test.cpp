// Tap to place, in the whole level (content/scenes/Game.json): every drop rule gives the same
// result whether the thing came by a drag or by two taps (one where it is taken, one where it
// goes), because one place decides both. Each case of the table is played twice, once each way,
// from the same start; what came of it is compared, and with what the case expects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/settings_keys.h"
#include "common/tap_hand.h"
#include "customers/candy_controller.h"
#include "customers/customer_controller.h"
#include "kitchen_world.h"

namespace {

// The two ways a thing can be moved. The drag is played first and its outcome goes in slot 0, that
// of the taps in slot 1.
enum class Way { Drag, Taps };

// Where the thing goes: one of the level's places, or a spot of the counter where nothing is.
enum class To { Plate, Grill, CoffeeMaker, TrashBin, Customer, Nothing };

// What came of a drop, as far as the rules decide it (no timing, no money a customer paid).
struct Outcome {
    std::vector<std::int32_t> queue;
    // Holds -1 when a customer paid. The amounts the table expects are 0 and -15, so the marker
    // cannot be mistaken for one of them.
    int money = 0;  // the level's money, when no customer paid
    bool grillEmpty = true, grillWarm = false, grillBurnt = false;
    bool makerEmpty = true, makerOn = false;
    int candies = 0;
    std::vector<std::string> decisions;  // the rule's log lines
    // The defaulted comparison takes in each member, so a field added here is compared between the
    // two ways at once. It must therefore hold nothing that differs from run to run, such as a
    // time.
    bool operator==(const Outcome&) const = default;
};
// Lets a failed comparison print both outcomes in words; the test also streams one into its own
// message.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    os << "queue";
    for (int id : o.queue) os << " " << id;
    os << " | money " << o.money << " | grill " << (o.grillEmpty ? "empty" : "busy") << (o.grillWarm ? " warm" : "")
       << (o.grillBurnt ? " burnt" : "") << " | maker " << (o.makerEmpty ? "empty" : "busy") << (o.makerOn ? " on" : "")
       << " | candies " << o.candies << " |";
    for (const std::string& d : o.decisions) os << " [" << d << "]";
    return os;
}

// Matches a fragment anywhere in the line, because some lines begin with a customer's name or end
// with a number. A new rule line has to be added here, or it will not be compared.
bool isDecision(const std::string& line) {
    for (const char* d : {"Order is correct.", "Order is not correct.", "received a side-request", "received a candy!",
                          "Landed on Plate in", "Back to where we belong"})
        if (line.find(d) != std::string::npos) return true;
    return false;
}
// Removes what may differ between two runs: the number after "Landed on Plate in" and the
// customer's name. "<name> received a candy!" becomes "customer received a candy!". The IDs of a
// side request stay, since they are part of the decision.
std::string withoutNumbers(std::string line) {
    if (line.starts_with("Landed on Plate in")) return "Landed on Plate in";
    // The substring begins at the space before "received", so the replacement needs no space of
    // its own.
    if (auto at = line.find(" received"); at != std::string::npos) line = "customer" + line.substr(at);
    return line;
}

class Level : public testkit::TestWorld {
public:
    explicit Level() : testkit::TestWorld(STACKSERVE_CONTENT_DIR) {
        // Both settings are written before the scene is loaded, so that the level starts with them
        // already in place.
        settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
        settings().setInt(settings_keys::GuideSeen, 1);
        loadScene("Game");
        frame();
        // The goal card is tapped once the scene has had a frame, so each test begins after it.
        tapOn("GoalCard/CardBG");
    }
    host::Vec3 at(const std::string& name) { return object(name).position(); }
    int count(const std::string& name) {
        int n = 0;
        // Inactive and destroyed objects may still be in the world's list, so they are filtered
        // out; otherwise an item just lost could be counted.
        for (host::Object* o : world().allObjects())
            if (o->name() == name && o->activeInHierarchy() && !o->isDestroyed()) ++n;
        return n;
    }

    // The first customer to sit down; nobody else comes meanwhile.
    CustomerController& seatedCustomer() {
        // The number of frames is limited, so a level in which nobody sits down fails instead of
        // running forever.
        for (int i = 0; i < 2000; ++i) {
            for (host::Object* o : world().findAllWithTag("customer"))
                if (auto* c = o->get<CustomerController>(); c && c->isOnSeat && !c->isLeaving) {
                    // The hold keeps further customers away and is not given back here, so this is
                    // meant to be called once for a level.
                    ++levelState.customerHolds;
                    return *c;
                }
            frame();
        }
        // A reference cannot stand for "nobody", so the search ends in an exception, which the
        // test framework reports as a failure.
        throw std::runtime_error("no customer sat down");
    }
    host::Vec3 whereTo(To to) {
        switch (to) {
        case To::Plate: return at("ServingPlate");
        case To::Grill: return at("Grill");
        case To::CoffeeMaker: return at("CoffeeMaker");
        case To::TrashBin: return at("TrashBin");
        // Needs `customer`, which wanting() sets; a case that aims at the customer must therefore
        // use wanting() as its preparation.
        case To::Customer: return customer->object().position();
        // Has to stay out of reach of each place that could take something, or the cases that drop
        // on nothing would test another rule.
        case To::Nothing: return {-3.0f, -3.0f, 0};
        }
        return {};
    }

    // Takes `what` (a source, the plate, the candy jar, an item lying on the grill or the
    // coffee maker) and puts it at `to`, one way or the other.
    void move(Way way, const std::string& what, To to) {
        // Worked out before the thing is taken, so that both ways aim at the same screen point
        // whatever the taking changes.
        const host::Vec2 target = screenPointOfWorld(whereTo(to));
        if (way == Way::Drag) {
            pressOn(what);
            moveTo(target);
            frame();  // customers and the trash bin measure their distance
            frame();
            release();
        } else {
            tapOn(what);
            // A failed ASSERT leaves only this method and not the test that called it, so the
            // caller still goes on to compare the outcome.
            ASSERT_TRUE(tap_hand::holdsAnything()) << "the first tap leaves " << what << " held";
            // The second tap is made of a press and a release at a screen point, because the
            // target may be a bare spot with no object to name.
            press(target);
            release();
        }
        // One more frame lets the drop take full effect before anything is read, in the same way
        // for both branches.
        frame();
    }

    Outcome outcome(const host::LogCapture& logs) {
        Outcome o;
        o.queue = levelState.deliveryQueueItemsContent;
        // What a customer pays may differ between the two runs, so a "FinalMoney" line replaces
        // the amount by -1 in both. Without a payment the real amount is kept, which is how the
        // trash penalty of -15 is seen.
        o.money = logs.containsSubstring("FinalMoney") ? -1 : levelState.totalMoneyMade;
        const auto& g = object("Grill").require<GrillController>();
        o.grillEmpty = g.isEmpty, o.grillWarm = g.isWarm, o.grillBurnt = g.isOverburned;
        const auto& m = object("CoffeeMaker").require<CoffeeMakerController>();
        o.makerEmpty = m.isEmpty, o.makerOn = m.isOn;
        o.candies = levelState.availableCandy;
        // The lines keep the order of the log, so a case also fixes the order of its decisions,
        // such as "Order is correct." before "Back to where we belong".
        for (const std::string& line : logs.messages())
            if (isDecision(line)) o.decisions.push_back(withoutNumbers(line));
        return o;
    }

    // Borrowed from the world and set by wanting(); it stays null in the cases that need no
    // customer.
    CustomerController* customer = nullptr;
};

struct DropCase {
    const char* name;
    // A std::function and not a plain pointer, because what wanting() returns carries its captured
    // values with it.
    std::function<void(Level&)> before;  // the same in both runs, by drag
    std::string what;                    // what is taken
    To to;
    // The complete list in log order after withoutNumbers(). An empty list claims that none of the
    // known rule lines was logged, not that the log was silent.
    std::vector<std::string> decisions;  // what the rules say
    // Also receives the level, for facts an Outcome does not hold, such as an item's parent or a
    // customer's mood.
    std::function<void(Level&, const Outcome&)> check;
    friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};

// Puts ingredient 1 on the plate; the wait then lets the source cool down before the move under
// test.
void bunOnPlate(Level& l) { l.move(Way::Drag, "BunBottomSource", To::Plate); l.waitSeconds(1.0); }
void pattyOnGrill(Level& l) { l.move(Way::Drag, "PattySource", To::Grill); l.waitSeconds(1.0); }
// 1.0 s from pattyOnGrill and 2.2 s here make 3.2 s on the grill: long enough to be cooked, and
// well short of the 8.4 s that burntPatty waits.
void cookedPatty(Level& l) { pattyOnGrill(l); l.waitSeconds(2.2); }
// 1.0 s and 7.4 s make 8.4 s, by when the patty left on the grill is burnt.
void burntPatty(Level& l) { pattyOnGrill(l); l.waitSeconds(7.4); }
void coffeeBrewing(Level& l) { l.move(Way::Drag, "CoffeeSource", To::CoffeeMaker); l.waitSeconds(1.0); }
// 1.0 s and 4.2 s make 5.2 s in the maker, after which the coffee can be taken out.
void preparedCoffee(Level& l) { coffeeBrewing(l); l.waitSeconds(4.2); }
// Builds a preparation step: it waits for a customer, replaces the order, then runs `then`, so a
// plate is loaded only once somebody is seated. `drink` is an index from 0 (0 cola, 1 coffee). The
// capture is by value because the step runs long after this function has returned.
std::function<void(Level&)> wanting(std::vector<std::int32_t> product, int drink, std::function<void(Level&)> then = {}) {
    return [=](Level& l) {
        l.customer = &l.seatedCustomer();
        l.customer->productIngredientsIDs = product;
        l.customer->customerSideReq = drink;
        // An empty product counts as already delivered, which leaves the customer waiting for the
        // drink alone.
        l.customer->mainOrderIsFulfilled = product.empty();
        // `then` is empty by default, and calling an empty std::function throws.
        if (then) then(l);
    };
}
void nothingBefore(Level&) {}

// Each row gives a name, a preparation, what is taken, where it goes, the expected rule lines and
// a check. The trash charges 15 for a burnt patty or a loaded plate, while a ready bun thrown away
// costs nothing. The candies start at 5, so 4 means one was handed over, and 5 that a candy
// dropped on nothing was not used up. With a busy coffee maker the count of 1 is the coffee
// already inside; the second one is gone.
const std::vector<DropCase> kCases = {
    {"ReadyItemOnThePlate", nothingBefore, "BunBottomSource", To::Plate, {},
     [](Level&, const Outcome& o) { EXPECT_EQ(o.queue, (std::vector<std::int32_t>{1})); }},
    {"ReadyItemOnNothingIsLostFree", nothingBefore, "BunBottomSource", To::Nothing, {},
     [](Level&, const Outcome& o) { EXPECT_TRUE(o.queue.empty()); EXPECT_EQ(o.money, 0); }},
    {"ReadyItemInTheTrashIsLostFree", nothingBefore, "BunBottomSource", To::TrashBin, {},
     [](Level&, const Outcome& o) { EXPECT_TRUE(o.queue.empty()); EXPECT_EQ(o.money, 0); }},
    {"RawItemOnTheGrillCooks", nothingBefore, "PattySource", To::Grill, {},
     [](Level&, const Outcome& o) { EXPECT_FALSE(o.grillEmpty); }},
    {"RawItemOnThePlateIsLost", nothingBefore, "PattySource", To::Plate, {},
     [](Level&, const Outcome& o) { EXPECT_TRUE(o.queue.empty()); EXPECT_TRUE(o.grillEmpty); }},
    {"RawItemOnABusyGrillIsLost", pattyOnGrill, "CheeseSource", To::Grill, {},
     [](Level& l, const Outcome& o) { EXPECT_FALSE(o.grillEmpty); EXPECT_EQ(l.count("Cheese"), 0); }},
    {"CookedItemOnThePlateFreesTheGrill", cookedPatty, "Patty", To::Plate, {"Landed on Plate in"},
     [](Level&, const Outcome& o) { EXPECT_EQ(o.queue, (std::vector<std::int32_t>{2})); EXPECT_TRUE(o.grillEmpty); }},
    {"CookedItemOnNothingGoesBackToTheGrill", cookedPatty, "Patty", To::Nothing, {},
     [](Level& l, const Outcome& o) {
         // Two things show the return: the grill is still warm from the cooked patty, and the
         // patty is its child again rather than lying loose nearby.
         EXPECT_TRUE(o.grillWarm);
         EXPECT_EQ(l.object("Patty").parent(), &l.object("Grill"));
     }},
    {"BurntItemInTheTrashCosts", burntPatty, "Patty", To::TrashBin, {},
     [](Level&, const Outcome& o) { EXPECT_EQ(o.money, -15); EXPECT_TRUE(o.grillEmpty); }},
    {"BurntItemOnThePlateGoesBackToTheGrill", burntPatty, "Patty", To::Plate, {},
     [](Level&, const Outcome& o) { EXPECT_TRUE(o.grillBurnt); EXPECT_TRUE(o.queue.empty()); EXPECT_EQ(o.money, 0); }},
    {"PlateInTheTrashCosts", bunOnPlate, "ServingPlate", To::TrashBin, {"Back to where we belong"},
     [](Level&, const Outcome& o) { EXPECT_EQ(o.money, -15); EXPECT_TRUE(o.queue.empty()); }},
    {"PlateOnNothingComesBackLoaded", bunOnPlate, "ServingPlate", To::Nothing, {"Back to where we belong"},
     [](Level&, const Outcome& o) { EXPECT_EQ(o.queue, (std::vector<std::int32_t>{1})); EXPECT_EQ(o.money, 0); }},
    {"PlateToTheRightCustomer", wanting({1}, 0, bunOnPlate), "ServingPlate", To::Customer,
     {"Order is correct.", "Back to where we belong"},
     [](Level& l, const Outcome& o) { EXPECT_TRUE(o.queue.empty()); EXPECT_TRUE(l.customer->mainOrderIsFulfilled); }},
    {"PlateToTheWrongCustomer", wanting({6}, 0, bunOnPlate), "ServingPlate", To::Customer,
     {"Order is not correct.", "Back to where we belong"},
     [](Level& l, const Outcome&) { EXPECT_TRUE(l.customer->isLeaving); }},
    {"ColaToTheCustomer", wanting({}, 0), "ColaSource", To::Customer, {"customer received a side-request, ID: 0 - Original request ID was: 0"},
     [](Level& l, const Outcome&) { EXPECT_TRUE(l.customer->isLeaving && l.customer->moodIndex != 3); }},
    {"ColaOnNothingIsLost", nothingBefore, "ColaSource", To::Nothing, {},
     [](Level& l, const Outcome&) { EXPECT_EQ(l.count("Cola"), 0); }},
    {"RawCoffeeIntoTheMaker", nothingBefore, "CoffeeSource", To::CoffeeMaker, {},
     [](Level&, const Outcome& o) { EXPECT_FALSE(o.makerEmpty); EXPECT_TRUE(o.makerOn); }},
    {"RawCoffeeIntoABusyMakerIsLost", coffeeBrewing, "CoffeeSource", To::CoffeeMaker, {},
     [](Level& l, const Outcome& o) { EXPECT_TRUE(o.makerOn); EXPECT_EQ(l.count("Coffee-RAW"), 1); }},
    {"PreparedCoffeeToTheCustomer", wanting({}, 1, preparedCoffee), "Coffee-RAW", To::Customer,
     {"customer received a side-request, ID: 1 - Original request ID was: 1"},
     [](Level&, const Outcome& o) { EXPECT_TRUE(o.makerEmpty); }},
    {"PreparedCoffeeOnNothingGoesBack", preparedCoffee, "Coffee-RAW", To::Nothing, {},
     [](Level& l, const Outcome& o) {
         // The maker counts as occupied again. The prepared coffee is still looked up as
         // "Coffee-RAW", since brewing changes its tag and not its name.
         EXPECT_FALSE(o.makerEmpty);
         EXPECT_EQ(l.object("Coffee-RAW").parent(), &l.object("CoffeeMaker"));
     }},
    {"CandyToTheCustomer", wanting({6}, 0), "CandyJar", To::Customer, {"customer received a candy!"},
     [](Level&, const Outcome& o) { EXPECT_EQ(o.candies, 4); }},
    {"CandyOnNothingIsLost", nothingBefore, "CandyJar", To::Nothing, {},
     [](Level&, const Outcome& o) { EXPECT_EQ(o.candies, 5); }},
};

class EveryDrop : public testing::TestWithParam<DropCase> {};

TEST_P(EveryDrop, GivesTheSameResultByTapsAsByDrag) {
    const DropCase& c = GetParam();
    Outcome results[2];
    for (Way way : {Way::Drag, Way::Taps}) {
        // A new level for each way, so that the second run starts from the same state and not from
        // what the first one left.
        Level l;
        l.waitSeconds(0.2);
        c.before(l);
        // Created after the preparation, so that the lines logged by its own drags do not mix with
        // the decisions of the drop under test.
        host::LogCapture logs;
        l.move(way, c.what, c.to);
        // Leaves time for what follows a drop, such as the plate's way back, before the state is
        // read.
        l.waitSeconds(0.3);
        const Outcome o = l.outcome(logs);
        SCOPED_TRACE(way == Way::Drag ? "by drag" : "by taps");
        EXPECT_EQ(o.decisions, c.decisions) << o;
        c.check(l, o);
        // Neither way may leave a thing in the hand, even when the drop found no taker.
        EXPECT_FALSE(tap_hand::holdsAnything());
        results[way == Way::Drag ? 0 : 1] = o;
    }
    // Catches what a case's own check does not look at: a row that tests only the queue would
    // still fail here if the money or the grill differed between the two ways.
    EXPECT_EQ(results[0], results[1]);
}

// The case's name becomes part of the test's name, so the names in the table must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(TapToPlace, EveryDrop, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DropCase>& param) { return std::string(param.param.name); });

}  // namespace

namespace {

// Only taps: nothing follows the finger, any release of a thing just taken leaves it held, and
// the next tap places it.
TEST(TapToPlace, InTheTapsOnlyModeNothingFollowsTheFinger) {
    Level l;
    // Set once the level is running, and before the press that it is meant to affect.
    levelState.inputMode = InputMode::Taps;
    l.pressOn("BunBottomSource");
    // A copy and not a reference, so that it can be compared after the finger has moved.
    const host::Vec3 spawned = l.object("BunBottom").position();
    l.moveToWorld(l.at("ServingPlate"));
    EXPECT_EQ(l.object("BunBottom").position(), spawned) << "it does not follow";
    // The finger is over the plate at this moment, yet letting go must not place the bun: in this
    // mode the release only ends the first tap.
    l.release();
    EXPECT_TRUE(tap_hand::holdsAnything());
    EXPECT_TRUE(IngredientsController::itemIsInHand) << "the hand stays full while it is held";
    // With a bun in the hand, a tap on the plate puts the bun there and does not pick up the
    // plate, so nothing is held afterwards.
    l.tapOn("ServingPlate");
    EXPECT_EQ(levelState.deliveryQueueItemsContent, (std::vector<std::int32_t>{1}));
    EXPECT_FALSE(tap_hand::holdsAnything());
}

// A tap on the held thing itself puts it back as a drop with no target does.
TEST(TapToPlace, ATapOnTheHeldPlateSendsItBackLoaded) {
    Level l;
    // The plate is loaded by a drag first, so that coming back with its contents can be told from
    // coming back empty.
    bunOnPlate(l);
    l.tapOn("ServingPlate");
    ASSERT_TRUE(tap_hand::holdsAnything());
    EXPECT_GT(l.at("ServingPlate").y, l.object("ServingPlate").require<PlateController>().initialPosition.y)
        << "lifted where it waits";
    l.tapOn("ServingPlate");
    EXPECT_FALSE(tap_hand::holdsAnything());
    // Compared exactly and with no wait in between: the plate has to be on its starting place when
    // the second tap is over.
    EXPECT_EQ(l.at("ServingPlate"), l.object("ServingPlate").require<PlateController>().initialPosition);
    EXPECT_EQ(levelState.deliveryQueueItemsContent, (std::vector<std::int32_t>{1}));
}

}  // namespace
