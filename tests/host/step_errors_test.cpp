// A failing step or task is logged with the object, the behaviour and the step; the loop runs on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/world_internals.h"
#include "recorder.h"

using hosttest::Recorder;
using ::testing::ElementsAre;

namespace {

class StepErrors : public hosttest::EngineTest {};

// Fails in whichever step it is told to.
struct Faulty : host::Behaviour {
    static void describe(host::Fields<Faulty>&) {}
    // Shared by every instance, so a test sets it before its Faulty can take a step. The
    // comparison in fail is by text, and a name that matches no step makes nothing throw.
    static inline std::string failIn;
    void fail(const char* step) {
        if (failIn == step) throw std::runtime_error(std::string("broken in ") + step);
    }
    void onCreate() override { fail("onCreate"); }
    void onStart() override { fail("onStart"); }
    void onUpdate() override { fail("onUpdate"); }
    void onLateUpdate() override { fail("onLateUpdate"); }
    void onDisable() override { fail("onDisable"); }
};

class FailingStep : public StepErrors, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailingStep, IsLoggedNamingObjectBehaviourAndStepAndTheFrameRunsOn) {
    host::ComponentRegistry::global().add<Faulty>("Faulty");
    Faulty::failIn = GetParam();
    host::LogCapture logs;
    auto& oven = world().createObject("Kitchen");
    makeRecorder("Before");
    // The failing behaviour sits on a child, so the log has to give the path from the root,
    // Kitchen/Oven, and not just the object's own name.
    world().createObject("Oven").setParent(&oven);
    world().find("Kitchen/Oven")->add<Faulty>();
    makeRecorder("After");
    tw.frames(2);
    // Destroying the parent takes the child with it, which brings the onDisable case to its
    // failing step. The frame after it gives the third round of updates expected below.
    world().destroy(oven);
    tw.frame();

    // For onStart this gives "Faulty.onStart on 'Kitchen/Oven' failed: broken in onStart".
    std::string line = std::string("Faulty.") + GetParam() + " on 'Kitchen/Oven' failed: broken in " + GetParam();
    EXPECT_TRUE(logs.contains(line)) << "log has: " << ::testing::PrintToString(logs.messages());
    // Every other behaviour took all its steps, before and after the failing one.
    EXPECT_THAT(only({"update"}), ElementsAre("update:Before", "update:After", "update:Before", "update:After",
                                              "update:Before", "update:After"));
}

INSTANTIATE_TEST_SUITE_P(Host, FailingStep, ::testing::Values("onCreate", "onStart", "onUpdate", "onLateUpdate", "onDisable"));

TEST_F(StepErrors, FailingTaskEndsWithALineNamingItsObjectBehaviourAndTask) {
    host::LogCapture logs;
    makeRecorder("Grill", "throw");
    makeRecorder("Bystander", "frames");
    tw.frames(4);
    EXPECT_TRUE(logs.contains("task failing of Recorder on 'Grill' failed: the oven is on fire"))
        << ::testing::PrintToString(logs.messages());
    EXPECT_EQ(logs.entries().size(), 1u);  // the failed task is not resumed again
    EXPECT_EQ(only({"task"}).size(), 1u + 4u);  // Grill once, Bystander every frame
    // Bystander's task is the one still running; the one that threw has left the count.
    EXPECT_EQ(world().runningTaskCount(), 1);
}

TEST_F(StepErrors, UsingAMissingReferenceEndsTheStepWithAnError) {
    host::LogCapture logs;
    auto& s = makeScripted("Plate");
    host::ObjectRef gone;
    s.update = [&](hosttest::Scripted&) {
        // A default ObjectRef points at no object, and using it throws, so control leaves the
        // lambda here and the event below is not recorded.
        gone->setActive(false);
        Recorder::events.push_back("unreachable:Plate");
    };
    tw.frame();
    EXPECT_TRUE(logs.containsSubstring("Scripted.onUpdate on 'Plate' failed: reference to a missing object"));
    EXPECT_TRUE(only({"unreachable"}).empty());
}

TEST_F(StepErrors, FailingCreationStepStillReturnsTheClone) {
    host::ComponentRegistry::global().add<Faulty>("Faulty");
    Faulty::failIn = "onCreate";
    host::LogCapture logs;
    auto& proto = host::WorldInternals::makePrototype(world(), "Bomb");
    proto.add<Faulty>();
    // The exception from onCreate is caught and logged before instantiate returns, so the caller
    // still gets its reference. The clone already has its "(Clone)" name by then, as the logged
    // line shows.
    host::Object& clone = world().instantiate(proto);
    EXPECT_EQ(clone.name(), "Bomb(Clone)");
    EXPECT_TRUE(logs.contains("Faulty.onCreate on 'Bomb(Clone)' failed: broken in onCreate"));
}

}  // namespace
