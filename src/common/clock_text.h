// The level clock as the player reads it, the one way for the HUD, the goal card and the result
// panel: whole seconds rounded up ("00 : 01" while less than a second is left), minutes and
// seconds of at least two digits each, "05 : 00". Negative times keep their minus sign on each
// part (-1 s reads "00 : -01"); 100 minutes and more show three digits.
#pragma once

#include <cstdint>
#include <string>

namespace clock_text {

// The parts of the time shown: c = the seconds rounded up; minutes = c / 60, seconds = c % 60,
// both truncated towards zero.
struct Shown {
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
};
Shown shownOf(double seconds);

std::string format(std::int32_t minutes, std::int32_t seconds);
inline std::string of(double seconds) {
    const Shown s = shownOf(seconds);
    return format(s.minutes, s.seconds);
}

}  // namespace clock_text
