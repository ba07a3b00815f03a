/*
 * Steps a world holding one object by hand and compares the exact order of its behaviour steps and
 * its coroutine's progress with a fixed list. The callbacks append through a static pointer to a
 * vector the test owns, so it is set before the behaviour is added.
 */
#include <gtest/gtest.h>

#include "host/host.h"

namespace {
struct Recorder : host::Behaviour {
    static inline std::vector<std::string>* events = nullptr;
    static void describe(host::Fields<Recorder>&) {}
    void onCreate() override { events->push_back("create"); }
    void onStart() override {
        events->push_back("start");
        startTask(run(), "run");
    }
    void onUpdate() override { events->push_back("update"); }
    void onLateUpdate() override { events->push_back("late"); }
    host::Task run() {
        events->push_back("task0");
        co_await host::nextFrame();
        events->push_back("task1");
        co_await host::seconds(0.04);
        events->push_back("task2");
    }
};
}  // namespace

TEST(Smoke, FrameOrder) {
    host::ComponentRegistry::global().add<Recorder>("Recorder");
    std::vector<std::string> ev;
    Recorder::events = &ev;
    host::World w(nullptr);
    auto& o = w.createObject("A");
    o.add<Recorder>();
    w.step();
    w.step();
    w.step();
    w.step();
    // A waiting task resumes between update and late. The 0.04 second wait begins in the second
    // step and ends in the fourth.
    std::vector<std::string> want{"create", "start", "task0", "update", "late", "update", "task1", "late",
                                  "update", "late", "update", "task2", "late"};
    EXPECT_EQ(ev, want);
}
