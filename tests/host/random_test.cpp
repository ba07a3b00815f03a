// One seedable generator: integers in [a, b), floats in [0, 1].
#include <gtest/gtest.h>

#include <set>

#include "host/world.h"

namespace {

TEST(RandomNumbers, IntegerRangeNeverReturnsItsUpperEnd) {
    host::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 10'000; ++i) {
        int v = random.range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(random.range(3, 3), 3);  // an empty range gives its lower end
    EXPECT_EQ(random.range(3, 1), 3);
    EXPECT_EQ(random.range(-2, -1), -2);
}

TEST(RandomNumbers, FloatsStayWithinZeroAndOneAndRangesWithinTheirEnds) {
    host::Random random(11);
    float lo = 1, hi = 0;
    for (int i = 0; i < 100'000; ++i) {
        float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float r = random.range(-1.5f, 2.5f);
        ASSERT_GE(r, -1.5f);
        ASSERT_LE(r, 2.5f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(RandomNumbers, SameSeedRepeatsTheWholeSequence) {
    host::World a(nullptr, {.seed = 42}), b(nullptr, {.seed = 42}), c(nullptr, {.seed = 43});
    std::vector<int> ra, rb, rc;
    for (int i = 0; i < 50; ++i) {
        ra.push_back(a.random().range(0, 1000));
        rb.push_back(b.random().range(0, 1000));
        rc.push_back(c.random().range(0, 1000));
    }
    EXPECT_EQ(ra, rb);
    EXPECT_NE(ra, rc);
    a.random().seed(42);
    EXPECT_EQ(a.random().range(0, 1000), ra[0]);
}

}  // namespace
