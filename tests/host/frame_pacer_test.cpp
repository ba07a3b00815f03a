// The window's pacing: frames never start faster than the rate however long the swap takes, a
// swap held to the deadline is not slept on top of, and a late frame does not make the next ones
// rush.
#include "host/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using host::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr auto kNoSwapWait = microseconds(100);

// Runs `frames` frames that each take `work` before the swap (plus the swap), sleeping what the
// pacer says, and returns the time they took.
Clock::duration run(FramePacer& pacer, int rate, int frames, Clock::duration work, Clock::duration swap,
                    Clock::time_point& now) {
    Clock::time_point start = now;
    for (int i = 0; i < frames; ++i) {
        now += work + swap;
        now += pacer.afterSwap(rate, swap, now);
    }
    return now - start;
}

TEST(FramePacer, FramesNeverComeFasterThanTheRateWhateverTheirWork) {
    struct Case {
        int rate;
        int expectedRate;
        Clock::duration work;
    };
    for (const Case& c : {Case{60, 60, microseconds(200)}, Case{50, 50, milliseconds(5)}, Case{0, 60, microseconds(10)},
                          Case{-1, 60, milliseconds(1)}, Case{30, 30, milliseconds(20)}}) {
        FramePacer pacer;
        Clock::time_point now{};
        now += milliseconds(1);
        auto took = run(pacer, c.rate, 120, c.work, kNoSwapWait, now);
        double fps = 119.0 / std::chrono::duration<double>(took).count();  // the first frame has no one before it
        EXPECT_NEAR(fps, c.expectedRate, c.expectedRate * 0.02) << "rate " << c.rate;
        EXPECT_FALSE(pacer.swapWaits());
    }
}

// A swap that takes most of a frame is not always a wait for the display: under software GL it
// is the copy of the picture. Either way frames never start faster than the rate; a swap longer
// than the period leaves the frames at the swap's pace and nothing is slept.
TEST(FramePacer, FramesNeverComeFasterThanTheRateWhateverTheSwapTakes) {
    struct Case {
        Clock::duration swap;
        double expectedFps;
    };
    for (const Case& c : {Case{milliseconds(5), 50}, Case{milliseconds(15), 50}, Case{milliseconds(25), 1000.0 / 28}}) {
        FramePacer pacer;
        Clock::time_point now{};
        now += milliseconds(1);
        auto took = run(pacer, 50, 120, milliseconds(3), c.swap, now);
        double fps = 119.0 / std::chrono::duration<double>(took).count();
        EXPECT_NEAR(fps, c.expectedFps, 0.5) << "swap of " << std::chrono::duration<double, std::milli>(c.swap).count() << " ms";
        EXPECT_LE(fps, 50.0 + 1e-6);
    }
}

// Turned around on purpose: a swap held by vsync used to be taken for the display's pacing and
// never slept on top of, and so a slow software swap let frames come too fast. Now a frame that
// comes back before the deadline sleeps out the rest, which with a real vsync at the scene's rate
// is a sliver of a refresh; a swap held right to the deadline is not slept on top of.
TEST(FramePacer, ASwapThatWaitsForTheDisplayIsNotSleptOnTop) {
    FramePacer pacer;
    Clock::time_point now{};
    now += milliseconds(1);
    run(pacer, 60, 30, microseconds(500), microseconds(16000), now);  // vsync holds each swap
    EXPECT_TRUE(pacer.swapWaits());
    now += microseconds(16500);
    auto early = pacer.afterSwap(60, microseconds(16000), now);
    double earlyMicros = std::chrono::duration<double, std::micro>(early).count();
    EXPECT_NEAR(earlyMicros, 1e6 / 60 - 16500, 2);
    now += early + microseconds(16667);
    EXPECT_EQ(pacer.afterSwap(60, microseconds(16167), now), Clock::duration::zero());
}

TEST(FramePacer, ALateFrameStartsTheScheduleAgainInsteadOfRushing) {
    FramePacer pacer;
    Clock::time_point now{};
    now += milliseconds(1);
    run(pacer, 50, 10, milliseconds(1), kNoSwapWait, now);
    now += milliseconds(100);                                   // a stall
    EXPECT_EQ(pacer.afterSwap(50, kNoSwapWait, now), Clock::duration::zero());
    now += milliseconds(1);
    auto wait = pacer.afterSwap(50, kNoSwapWait, now);          // the next frame keeps its full period
    EXPECT_NEAR(std::chrono::duration<double>(wait).count(), 0.019, 0.0005);
}

TEST(FramePacer, SleepsForRealToTheDeadline) {
    FramePacer pacer;
    pacer.pace(100, kNoSwapWait);
    auto start = Clock::now();
    for (int i = 0; i < 5; ++i) pacer.pace(100, kNoSwapWait);
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_GE(took, 0.045);  // five periods of 10 ms, less the time before the first call returned
}

}  // namespace
