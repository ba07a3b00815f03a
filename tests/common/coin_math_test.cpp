// Coin sums held at the 32-bit int limits.
#include "common/coin_math.h"

#include <cstdint>

#include <gtest/gtest.h>

TEST(CoinMath, SaturatingAddHoldsTheIntLimits) {
    struct Case {
        std::int32_t balance;
        std::int64_t amount;
        std::int32_t sum;
    };
    // bottom is built by subtraction because 2147483648 alone does not fit in 32 bits.
    constexpr std::int32_t top = 2147483647, bottom = -2147483647 - 1;
    // bottom + 5 with -10 would land five below the range, so bottom is expected; the 2^62 rows
    // need the 64-bit amount.
    const Case cases[] = {
        {100, 25, 125},
        {2147483600, 100, top},  // once wrapped round to -2147483596
        {top, 1, top},
        {-15, -10, -25},
        {bottom + 5, -10, bottom},
        {top, -1, top - 1},
        {0, std::int64_t(1) << 62, top},
        {0, -(std::int64_t(1) << 62), bottom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coin_math::saturatingAdd(c.balance, c.amount), c.sum) << c.balance << " + " << c.amount;
}
