// One seedable generator: integers in [a, b), floats in [0, 1].
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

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

namespace {

// The draws are the engine's, not the standard library's: the browser's library and the
// desktop's turn the same engine numbers into different ones, and a recording made in one build
// must play back in the other. These are the numbers every build draws from seed 1.
TEST(RandomNumbers, EveryBuildDrawsTheSameNumbersFromASeed) {
    host::Random random(1);
    std::vector<int> ints;
    for (int n : {2, 3, 7, 100, 1000000, 2147483647}) ints.push_back(random.range(0, n));
    ints.push_back(random.range(-50, 50));
    float f = random.value();
    host::Random again(1);
    std::vector<int> same;
    for (int n : {2, 3, 7, 100, 1000000, 2147483647}) same.push_back(again.range(0, n));
    same.push_back(again.range(-50, 50));
    EXPECT_EQ(ints, same);
    EXPECT_EQ(f, again.value());
#if defined(__GLIBCXX__) && defined(__SIZEOF_INT128__)
    // As the desktop's library has always drawn them (the tests and recordings made so far rely on it).
    std::mt19937_64 engine(1);
    std::vector<int> library;
    for (int n : {2, 3, 7, 100, 1000000, 2147483647}) library.push_back(std::uniform_int_distribution<int>(0, n - 1)(engine));
    library.push_back(std::uniform_int_distribution<int>(-50, 49)(engine));
    EXPECT_EQ(ints, library);
    EXPECT_EQ(f, float(double(std::uniform_int_distribution<std::uint32_t>(0, 1u << 24)(engine)) / double(1u << 24)));
#endif
    EXPECT_EQ(ints, (std::vector<int>{0, 0, 3, 2, 350898, 1957126504, -3}));
}

}  // namespace
