// Coin sums that stay inside the stored int: a balance near the limit stays at the limit
// rather than wrapping round to a large debt.
#pragma once

#include <cstdint>
#include <limits>

namespace coin_math {

// `balance` + `amount`, held at the 32-bit int limits.
constexpr std::int32_t saturatingAdd(std::int32_t balance, std::int64_t amount) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    // Amounts beyond the int range would overflow the 64-bit sum only far past any limit that
    // matters here, so they are held first.
    if (amount > highest - lowest) amount = highest - lowest;
    if (amount < lowest - highest) amount = lowest - highest;
    std::int64_t sum = std::int64_t(balance) + amount;
    return std::int32_t(sum < lowest ? lowest : sum > highest ? highest : sum);
}

}  // namespace coin_math
