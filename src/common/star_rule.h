// The career's one star rule, shared by the career map (the rating on a level button) and the
// level's result panel (the stars of this win): seconds left on the clock at the win give 3
// stars above 60, 2 above 30, 1 above 0, else 0.
#pragma once

namespace star_rule {

inline constexpr int threeStarsAbove = 60;  // seconds left
inline constexpr int twoStarsAbove = 30;

inline int starsFor(float secondsLeft) {
    if (secondsLeft > threeStarsAbove) return 3;
    if (secondsLeft > twoStarsAbove) return 2;
    if (secondsLeft > 0) return 1;
    return 0;
}

}  // namespace star_rule
