#include "host/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace host {

FramePacer::Clock::duration FramePacer::afterSwap(int targetFrameRate, Clock::duration swapTook, Clock::time_point now) {
    const int rate = rateFor(targetFrameRate);
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    swapShare_ = 0.8 * swapShare_ + 0.2 * (std::chrono::duration<double>(swapTook).count() * rate);
    swapWaits_ = swapShare_ > 0.5;
    // A new rate or the first frame: nothing earlier to pace against.
    if (rate != rate_ || next_ == Clock::time_point{}) {
        rate_ = rate;
        next_ = now;
    }
    Clock::time_point start = std::max(now, next_);
    next_ = start + period;
    return start - now;
}

void FramePacer::pace(int targetFrameRate, Clock::duration swapTook) {
    auto wait = afterSwap(targetFrameRate, swapTook, Clock::now());
    // A relative sleep on the monotonic clock wakes within tens of microseconds here.
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

}  // namespace host
