// Keeps a window's frames from coming faster than the scene's target rate, whether or not the
// buffer swap waits for the display: each frame may start no earlier than one period after the
// one before, and the pacer sleeps out the rest (to the deadline, no whole milliseconds). How long
// the swap took cannot tell a swap held by vsync from a slow one (software GL copies the whole
// picture in it), so it decides nothing: a swap held to a refresh at the scene's rate returns on
// the deadline and leaves nothing to sleep, while a slow swap that does not wait still gets the
// rest of its period slept out. A frame that ran late starts the schedule again from then
// instead of rushing to catch up.
// The desktop window loop uses it (in the browser the animation frames pace the loop); it knows
// only the clock.
#pragma once

#include <chrono>

namespace host {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kDefaultRate = 60;  // a scene that set no rate

    // The rate to pace to for a scene's target (0 or below: the default).
    static int rateFor(int targetFrameRate) { return targetFrameRate > 0 ? targetFrameRate : kDefaultRate; }

    // After a frame's swap, which took `swapTook`: how long to wait, at `now`, before the next
    // frame may start at `targetFrameRate`. Moves the schedule on.
    Clock::duration afterSwap(int targetFrameRate, Clock::duration swapTook, Clock::time_point now);
    // afterSwap, then sleeps that long.
    void pace(int targetFrameRate, Clock::duration swapTook);

    // Whether the swaps take most of a frame by themselves (vsync, or a slow software swap).
    bool swapWaits() const { return swapWaits_; }

private:
    Clock::time_point next_{};  // the earliest start of the next frame
    int rate_ = 0;
    double swapShare_ = 0;  // smoothed share of a frame the swap took by itself
    bool swapWaits_ = false;
};

}  // namespace host
