/*
 * Works out the whole coins that a served order brings in.
 */
#include "customers/payment_rule.h"

#include <algorithm>
#include <cmath>

namespace payment_rule {

// Patience 30 after 27.5 s leaves 2.5, which gives 2; after 26.5 s, 3.5 gives 4.
std::int32_t timeBonus(float patience, double secondsWaited) {
    const float remaining = patience - float(secondsWaited);
    return std::int32_t(std::nearbyint(remaining));  // the default rounding: ties to even
}

std::int64_t payment(const Settlement& s) {
    const std::int64_t sum = std::int64_t(s.price) + timeBonus(s.patience, s.secondsWaited) + s.shopBonus;
    return std::max<std::int64_t>(0, sum);
}

}  // namespace payment_rule
