// Stepped tasks: when they run, what they wait on, and what ends them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "recorder.h"

using hosttest::Recorder;
using ::testing::ElementsAre;

namespace {

class Tasks : public hosttest::EngineTest {
protected:
    // The frame numbers in which a "task:" entry was recorded while stepping n frames.
    std::vector<long> framesWithTaskSteps(int n) {
        std::vector<long> frames;
        for (int i = 0; i < n; ++i) {
            takeEvents();
            tw.frame();
            if (!only({"task"}).empty()) frames.push_back(world().time().frameCount());
        }
        return frames;
    }
};

host::Task twoSteps(std::vector<std::string>& log) {
    log.push_back("task:first");
    co_await host::nextFrame();
    log.push_back("task:second");
}

// Where a task's own locals live: inside its coroutine frame.
host::Task notesItsFrame(std::vector<const void*>& frames) {
    int local = 0;
    frames.push_back(&local);
    co_await host::nextFrame();
}

TEST_F(Tasks, ATaskStartedEveryFrameReusesTheFrameOfOneThatEnded) {
    auto& r = makeRecorder("Checker");
    std::vector<const void*> frames;
    for (int i = 0; i < 6; ++i) {
        r.startTask(notesItsFrame(frames), "notesItsFrame");
        tw.frame();
    }
    ASSERT_EQ(frames.size(), 6u);
    // Each ends in the frame after its start; the next one takes its frame instead of new memory.
    for (std::size_t i = 2; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[1]) << i;
    EXPECT_GE(host::TaskFramePool::pooledFrames(), 1u);
    EXPECT_EQ(world().runningTaskCount(), 0);
}

// Notes "freed" when the coroutine frame that holds it goes.
struct FreedNote {
    std::vector<std::string>& log;
    ~FreedNote() { log.push_back("freed"); }
};
host::Task holdsANote(std::vector<std::string>& log, int frames) {
    FreedNote note{log};
    for (int i = 0; i < frames; ++i) co_await host::nextFrame();
}

// The frame loop frees ended tasks only in frames in which one ended: each way of ending must
// count, or a task's frame would stay until some other task happened to end.
TEST_F(Tasks, AnEndedTaskIsFreedInTheFrameInWhichItEnds) {
    struct Case {
        const char* name;
        std::function<void(Recorder&)> end;  // between frames; none: the task ends by itself
    };
    const Case cases[] = {
        {"its object deactivated", [](Recorder& r) { r.object().setActive(false); }},
        {"its parent deactivated", [](Recorder& r) { r.object().parent()->setActive(false); }},
        {"its object destroyed", [&](Recorder& r) { world().destroy(r.object()); }},
        {"ended by itself", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& parent = world().createObject(std::string("Parent of ") + c.name);
        auto& r = makeRecorder(c.name);
        r.object().setParent(&parent);
        std::vector<std::string> log;
        r.startTask(holdsANote(log, c.end ? 1000 : 2), "holdsANote");
        tw.frame();
        if (c.end) c.end(r);
        EXPECT_TRUE(log.empty());
        tw.frame();
        EXPECT_EQ(log, std::vector<std::string>{"freed"});
        EXPECT_EQ(world().runningTaskCount(), 0);
    }
}

TEST_F(Tasks, FirstStepRunsInsideTheStartingCall) {
    auto& r = makeRecorder("Cook");
    r.startTask(twoSteps(events()), "twoSteps");
    events().push_back("after startTask");
    EXPECT_THAT(only({"task", "after startTask"}), ElementsAre("task:first"));
    EXPECT_EQ(events().back(), "after startTask");
}

TEST_F(Tasks, OneFrameWaitResumesAfterTheNextFramesStepsAndBeforeItsLateSteps) {
    makeRecorder("Cook", "frames");  // starts its task in the start step
    takeEvents();
    tw.frame();
    EXPECT_THAT(takeEvents(), ElementsAre("start:Cook", "task:Cook", "update:Cook", "late:Cook"));
    tw.frame();
    EXPECT_THAT(takeEvents(), ElementsAre("update:Cook", "task:Cook", "late:Cook"));
}

TEST_F(Tasks, TaskStartedInALateStepResumesInTheNextFrame) {
    auto& s = makeScripted("Late");
    bool started = false;
    s.late = [&](hosttest::Scripted& self) {
        if (!std::exchange(started, true)) self.startTask(twoSteps(events()), "twoSteps");
    };
    tw.frame();
    EXPECT_THAT(takeEvents(), ElementsAre("task:first"));
    tw.frame();
    EXPECT_THAT(takeEvents(), ElementsAre("task:second"));
}

TEST_F(Tasks, SecondsWaitResumesInTheFrameInWhichItEnds) {
    auto& r = makeRecorder("Timer");
    r.interval = 0.1;  // five frames of 1/50 s
    r.startTask(r.everyInterval(), "everyInterval");
    EXPECT_THAT(framesWithTaskSteps(12), ElementsAre(5, 10));
}

TEST_F(Tasks, WaitsStandStillWhileTheTimeScaleIsZero) {
    auto& r = makeRecorder("Timer");
    r.interval = 0.1;
    r.startTask(r.everyInterval(), "everyInterval");
    tw.frames(3);
    world().time().setTimeScale(0);
    EXPECT_TRUE(framesWithTaskSteps(50).empty());
    world().time().setTimeScale(1);
    EXPECT_THAT(framesWithTaskSteps(3), ElementsAre(55));  // the two frames still owed
}

TEST_F(Tasks, DisablingTheBehaviourDoesNotStopItsTasks) {
    auto& r = makeRecorder("Cook", "frames");
    tw.frame();
    r.setEnabled(false);
    takeEvents();
    tw.frames(2);
    EXPECT_THAT(takeEvents(), ElementsAre("task:Cook", "task:Cook"));
}

TEST_F(Tasks, DeactivatingTheObjectEndsItsTasksAndThoseOfItsChildren) {
    auto& parent = makeRecorder("Parent", "frames");
    auto& child = makeRecorder("Child", "frames");
    child.object().setParent(&parent.object());
    tw.frame();
    EXPECT_EQ(world().runningTaskCount(), 2);
    parent.object().setActive(false);
    EXPECT_EQ(world().runningTaskCount(), 0);
    takeEvents();
    tw.frames(2);
    EXPECT_TRUE(takeEvents().empty());
    // Reactivation does not bring an ended task back.
    parent.object().setActive(true);
    tw.frames(2);
    EXPECT_THAT(only({"task"}), ElementsAre());
}

TEST_F(Tasks, DestroyingTheObjectEndsItsTasksAtTheEndOfTheFrame) {
    auto& r = makeRecorder("Cook", "frames");
    tw.frame();
    world().destroy(r.object());
    takeEvents();
    tw.frame();  // still there for this frame
    EXPECT_THAT(takeEvents(), ElementsAre("update:Cook", "task:Cook", "late:Cook", "disable:Cook"));
    tw.frames(2);
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(world().runningTaskCount(), 0);
}

TEST_F(Tasks, TaskOnAnInactiveObjectIsRefusedWithAnError) {
    host::LogCapture logs;
    auto& r = makeRecorder("Cook");
    r.object().setActive(false);
    r.startTask(twoSteps(events()), "twoSteps");
    EXPECT_THAT(only({"task"}), ElementsAre());
    EXPECT_TRUE(logs.containsSubstring("task twoSteps of Recorder on 'Cook' not started"));
}

}  // namespace
