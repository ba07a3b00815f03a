/*
 * Splits a time into minutes and seconds and pads each part; rounding up comes before the split,
 * so 59.2 becomes 60 and reads "01 : 00".
 */
#include "common/clock_text.h"

#include <cmath>
#include <cstdlib>

namespace clock_text {

Shown shownOf(double seconds) {
    const auto c = std::int32_t(std::ceil(seconds));
    return {c / 60, c % 60};  // both truncate towards zero: -1 gives 0 minutes, -1 seconds
}

std::string format(std::int32_t minutes, std::int32_t seconds) {
    auto twoDigits = [](std::int32_t n) {
        // Widened first, because the lowest 32-bit value has no positive 32-bit counterpart.
        std::string digits = std::to_string(std::abs(static_cast<long long>(n)));
        if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
        return (n < 0 ? "-" : "") + digits;
    };
    return twoDigits(minutes) + " : " + twoDigits(seconds);
}

}  // namespace clock_text
