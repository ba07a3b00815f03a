/*
 * Plays the level frame by frame and checks when customers appear and which of the three seats
 * each one gets. Every test chooses a mode, opens the level, then advances frames until the
 * customer count changes or the level ends. The tests read and write the controller's seat flags
 * directly, where true means free, so a seat can be filled or freed without a customer playing its
 * part.
 */
#include <set>

#include <gtest/gtest.h>

#include "customers/customer_controller.h"
#include "level_world.h"

using leveltest::Level;

namespace {

// Plays until the number of customers changes, or the time limit; returns when it changed.
double nextArrival(Level& level, double limitSinceLoad) {
    // The limit counts from the level's load, not from this call, so successive calls need limits
    // that lie beyond the earlier arrivals. A customer leaving also counts as a change.
    int before = level.customerCount();
    while (level.sinceLoad() < limitSinceLoad) {
        level.tw.frame();
        if (level.customerCount() != before) return level.sinceLoad();
    }
    return -1;
}

CustomerController& newestCustomer(Level& level) {
    auto all = level.tw->findAllWithTag("customer");
    // An empty result must throw here, because back() on an empty vector is undefined.
    if (all.empty()) throw host::MissingReference("no customer in the restaurant");
    return all.back()->require<CustomerController>();
}

// Skips seats the test itself marked as taken: flags {false, false, true} with {1} give 0. The
// result is -1 when no other seat is taken.
int onlyTakenSeat(const std::vector<bool>& seats, const std::set<int>& takenBefore) {
    int found = -1;
    for (int i = 0; i < int(seats.size()); ++i)
        if (!seats[i] && !takenBefore.count(i)) {
            EXPECT_EQ(found, -1) << "more than one seat was taken";
            found = i;
        }
    return found;
}

}  // namespace

TEST(CustomerCreation, FirstComesAfterTwoSecondsThenAtMostOneEachElevenSeconds) {
    Level level;
    level.chooseFreePlay();
    level.open();
    double first = nextArrival(level, 30);
    double second = nextArrival(level, 30);
    double third = nextArrival(level, 40);
    ASSERT_GT(first, 0);
    EXPECT_GT(first, 2.0);
    EXPECT_LT(first, 2.1);
    // The small allowance absorbs rounding when two frame times are subtracted.
    EXPECT_GE(second - first, 11.0 - 1e-6);
    EXPECT_LT(second - first, 11.1);
    EXPECT_GE(third - second, 11.0 - 1e-6);
    EXPECT_EQ(level.customerCount(), 3);
}

TEST(CustomerCreation, ACustomerIsGivenItsSeatAndWalksInFromTheEntrance) {
    Level level;
    level.chooseFreePlay();
    level.open();
    ASSERT_GT(nextArrival(level, 5), 0);
    CustomerController& customer = newestCustomer(level);
    MainGameController& controller = level.controller();
    int seat = customer.mySeat;
    ASSERT_GE(seat, 0);
    ASSERT_LT(seat, 3);
    EXPECT_FALSE(controller.availableSeatForCustomers[seat]);
    EXPECT_EQ(customer.destination, controller.seatPositions[seat]);
    EXPECT_LT(customer.object().position().x, -10.0f);  // one frame in from x = -11
    EXPECT_FALSE(controller.canCreateNewCustomer);
}

TEST(CustomerCreation, WhenEverySeatIsTakenTheNextComesInTheFrameASeatIsFreed) {
    Level level;
    level.chooseFreePlay();
    level.open();
    // With arrivals 11 s apart from about 2 s, the third comes near 24 s, well inside the limit.
    for (int i = 0; i < 3; ++i) ASSERT_GT(nextArrival(level, 40), 0);
    level.playUntil(50);  // the cool-down ended long ago; no seat is free
    EXPECT_TRUE(level.controller().canCreateNewCustomer);
    EXPECT_EQ(level.customerCount(), 3);

    level.controller().availableSeatForCustomers[1] = true;  // as a customer does when it has left
    level.tw.frame();
    EXPECT_EQ(level.customerCount(), 4);
    EXPECT_EQ(newestCustomer(level).mySeat, 1);
    EXPECT_FALSE(level.controller().availableSeatForCustomers[1]);
}

TEST(CustomerCreation, NoCustomerIsCreatedInTheFrameTheLevelEnds) {
    Level level;
    // Creation opens at 2 s; the last second of the clock ends in the very next frame.
    level.chooseCareer({.id = 1, .seconds = 3, .goal = 100});
    level.open();
    level.playUntilEnded(5);
    // Shows that creation had opened, so the zero count below isn't merely a level that ended too
    // early.
    EXPECT_TRUE(level.controller().canCreateNewCustomer);
    EXPECT_EQ(level.customerCount(), 0);
    // Longer than the 11 s between arrivals, so a late customer would show up.
    level.tw.waitSeconds(15);
    EXPECT_EQ(level.customerCount(), 0);
}

TEST(CustomerCreation, TheSeatIsDrawnAmongTheFreeOnes) {
    std::set<int> chosen;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        Level level(leveltest::withSeed(seed));
        level.chooseFreePlay();
        level.open();
        level.controller().availableSeatForCustomers[1] = false;
        ASSERT_GT(nextArrival(level, 5), 0);
        int seat = onlyTakenSeat(level.controller().availableSeatForCustomers, {1});
        EXPECT_NE(seat, 1);
        EXPECT_EQ(newestCustomer(level).mySeat, seat);
        chosen.insert(seat);
    }
    // Both free seats must turn up across the 16 seeds; a fixed choice of the first free seat
    // would give only {0}.
    EXPECT_EQ(chosen, (std::set<int>{0, 2}));
}

TEST(CustomerCreation, WithOneFreeSeatThatSeatIsTaken) {
    Level level;
    level.chooseFreePlay();
    level.open();
    level.controller().availableSeatForCustomers[0] = false;
    level.controller().availableSeatForCustomers[2] = false;
    ASSERT_GT(nextArrival(level, 5), 0);
    EXPECT_EQ(newestCustomer(level).mySeat, 1);
}
