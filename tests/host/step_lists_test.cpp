// Who the frame and late frame steps reach while the scene changes under them. The frame loop
// keeps lists of the behaviours it steps (only those whose class has the step), brought up to date
// after each change of the scene's shape: every change, made by a step or between frames, must
// reach them as a walk over the objects would see it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/world_internals.h"
#include "recorder.h"

using hosttest::Recorder;

namespace {

// An event is the step's name, a colon and the object's name, as in "late:Z". The expected lists
// compare these strings, so two behaviours on one object give equal events for the same step.
void note(const host::Behaviour& b, const char* step) { Recorder::events.push_back(std::string(step) + ":" + b.object().name()); }

struct Both : host::Behaviour {
    static void describe(host::Fields<Both>&) {}
    void onStart() override { note(*this, "start"); }
    void onUpdate() override { note(*this, "update"); }
    void onLateUpdate() override { note(*this, "late"); }
};
struct UpdateOnly : host::Behaviour {
    static void describe(host::Fields<UpdateOnly>&) {}
    void onStart() override { note(*this, "start"); }
    void onUpdate() override { note(*this, "update"); }
};
struct LateOnly : host::Behaviour {
    static void describe(host::Fields<LateOnly>&) {}
    void onStart() override { note(*this, "start"); }
    void onLateUpdate() override { note(*this, "late"); }
};
struct Neither : host::Behaviour {
    static void describe(host::Fields<Neither>&) {}
    void onStart() override { note(*this, "start"); }
};
// A late step declared out of the engine's sight, and one inherited from a game class.
class PrivateLate : public host::Behaviour {
public:
    static void describe(host::Fields<PrivateLate>&) {}

private:
    // The override is private, yet the virtual call made through Behaviour still lands here, so
    // late:P is expected like any other.
    void onLateUpdate() override { note(*this, "late"); }
};
struct InheritedLate : LateOnly {
    static void describe(host::Fields<InheritedLate>&) {}
};

struct ListCase;

// The scene every case starts from, in creation order: A, Actor, U, L, N, P, I, Z (each started).
// The actor runs the case's change in its frame or late frame step.
class StepLists : public hosttest::EngineTest, public ::testing::WithParamInterface<ListCase> {
public:
    StepLists() {
        auto& reg = host::ComponentRegistry::global();
        reg.add<Both>("Both");
        reg.add<UpdateOnly>("UpdateOnly");
        reg.add<LateOnly>("LateOnly");
        reg.add<Neither>("Neither");
        reg.add<PrivateLate>("PrivateLate");
        reg.add<InheritedLate>("InheritedLate");
        make<Both>("A");
        // The actor is second, after A and before the rest: when its step makes a change, A has
        // already taken that step, while U and Z still have theirs to come.
        actor = &makeScripted("Actor");
        make<UpdateOnly>("U");
        make<LateOnly>("L");
        make<Neither>("N");
        make<PrivateLate>("P");
        make<InheritedLate>("I");
        make<Both>("Z");
        // This frame gets the starts out of the way and their events are dropped, so a start in an
        // expected list belongs to a behaviour the case itself added.
        tw.frame();
        takeEvents();
    }
    template <class T>
    T& make(const std::string& name) {
        return world().createObject(name).add<T>();
    }
    // Active or not.
    host::Object& object(const std::string& name) {
        for (host::Object* o : world().allObjects())
            if (o->name() == name) return *o;
        throw std::logic_error("no object " + name);
    }

protected:
    hosttest::Scripted* actor = nullptr;
};

// One row of the table. An empty function means no change at that point, and both lists are
// compared in full, order included.
struct ListCase {
    const char* name;
    friend void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }
    std::function<void(StepLists&, host::World&)> before;  // between frames, then one frame
    std::function<void(StepLists&, host::World&)> change;  // by the actor in frame 1
    bool inLate;                                            // in its late step, else its frame step
    std::vector<std::string> frame1, frame2;
};

const std::vector<std::string> kEveryStep{"update:A", "update:Actor", "update:U", "update:Z", "late:A",
                                          "late:Actor", "late:L",     "late:P",   "late:I",   "late:Z"};

std::vector<ListCase> cases() {
    auto without = [](std::vector<std::string> steps, std::initializer_list<std::string> gone) {
        // The list is a copy, so kEveryStep stays whole. An event that isn't in it is passed over
        // without an error, so a misspelt one would leave the list unchanged.
        for (auto& g : gone) std::erase(steps, g);
        return steps;
    };
    auto steps = kEveryStep;
    // Deactivating or discarding acts at once: L switched off in the actor's frame step loses
    // late:L in that same frame. Destroying acts at the frame's end: L still logs late:L in frame
    // 1 and is gone in frame 2. Added behaviours wait for frame 2, where their starts come before
    // the updates, and they step at their object's place: late:N falls between late:L and late:P.
    return {
        {"nothing changes", nullptr, nullptr, false, steps, steps},
        {"an object deactivated by a frame step takes no late step", nullptr,
         [](StepLists& t, host::World&) { t.object("L").setActive(false); }, false, without(steps, {"late:L"}),
         without(steps, {"late:L"})},
        {"an object deactivated by a late step misses the rest of it", nullptr,
         [](StepLists& t, host::World&) { t.object("Z").setActive(false); }, true, without(steps, {"late:Z"}),
         without(steps, {"update:Z", "late:Z"})},
        {"an object activated by a frame step takes the rest of the frame", [](StepLists& t, host::World&) {
             t.object("I").setActive(false);
         },
         [](StepLists& t, host::World&) { t.object("I").setActive(true); },
         false, steps, steps},
        {"an object destroyed by a frame step ends the frame first", nullptr,
         [](StepLists& t, host::World& w) { w.destroy(t.object("L")); }, false, steps, without(steps, {"late:L"})},
        {"an object destroyed by a late step ends the frame first", nullptr,
         [](StepLists& t, host::World& w) { w.destroy(t.object("A")); }, true, steps,
         without(steps, {"update:A", "late:A"})},
        {"an object removed at once takes no further steps", nullptr,
         [](StepLists& t, host::World& w) { host::WorldInternals::discard(w, t.object("U")); }, false,
         without(steps, {"update:U"}), without(steps, {"update:U"})},
        {"a late step added to a listed object steps from the next frame", nullptr,
         [](StepLists& t, host::World&) { t.object("N").add<LateOnly>(); }, false, steps,
         {"start:N", "update:A", "update:Actor", "update:U", "update:Z", "late:A", "late:Actor", "late:L", "late:N",
          "late:P", "late:I", "late:Z"}},
        {"an object made by a late step steps from the next frame, after the others", nullptr,
         [](StepLists& t, host::World&) { t.make<LateOnly>("New"); }, true, steps,
         {"start:New", "update:A", "update:Actor", "update:U", "update:Z", "late:A", "late:Actor", "late:L", "late:P",
          "late:I", "late:Z", "late:New"}},
        {"a clone made by a late step steps from the next frame, after the others", nullptr,
         [](StepLists&, host::World& w) {
             // The clone carries three behaviours, hence three equal start events, but one update
             // and one late. The prototype itself takes no steps: "Copy" without the suffix is in
             // no expected list.
             auto& proto = host::WorldInternals::makePrototype(w, "Copy");
             proto.add<UpdateOnly>();
             proto.add<LateOnly>();
             proto.add<Neither>();
             w.instantiate(proto);
         },
         true, steps,
         {"start:Copy(Clone)", "start:Copy(Clone)", "start:Copy(Clone)", "update:A", "update:Actor", "update:U",
          "update:Z", "update:Copy(Clone)", "late:A", "late:Actor", "late:L", "late:P", "late:I", "late:Z",
          "late:Copy(Clone)"}},
        {"a parent that is inactive takes its new child's steps",
         [](StepLists& t, host::World&) { t.object("N").setActive(false); },
         [](StepLists& t, host::World&) { t.object("Z").setParent(&t.object("N")); },
         false, without(steps, {"update:Z", "late:Z"}), without(steps, {"update:Z", "late:Z"})},
        {"a new active parent changes nobody's steps", nullptr,
         [](StepLists& t, host::World&) { t.object("P").setParent(&t.object("U")); }, true, steps, steps},
        // A removed earlier object moves the actor down in the scene: the rest of the phase after a
        // change must still go on from the actor itself.
        {"after an earlier object left, a change by a frame step goes on from the step's object",
         [](StepLists& t, host::World& w) { w.destroy(t.object("A")); },
         [](StepLists& t, host::World&) { t.make<Neither>("New"); }, false, without(steps, {"update:A", "late:A"}),
         {"start:New", "update:Actor", "update:U", "update:Z", "late:Actor", "late:L", "late:P", "late:I",
          "late:Z"}},
        {"after earlier objects left, a change by a late step goes on from the step's object",
         [](StepLists& t, host::World& w) {
             // Both are gone before frame 1, because the test runs a frame after this function.
             // The actor is then first in the scene, and making New in its late step must neither
             // repeat the actor nor skip L.
             w.destroy(t.object("A"));
             w.destroy(t.object("U"));
         },
         [](StepLists& t, host::World&) { t.make<Neither>("New"); }, true,
         without(steps, {"update:A", "update:U", "late:A"}),
         {"start:New", "update:Actor", "update:Z", "late:Actor", "late:L", "late:P", "late:I", "late:Z"}},
        {"after an object was removed at once between frames, the rest step as before",
         [](StepLists& t, host::World& w) { host::WorldInternals::discard(w, t.object("U")); }, nullptr, false,
         without(steps, {"update:U"}), without(steps, {"update:U"})},
    };
}

TEST_P(StepLists, EachChangeReachesTheFrameAndLateStepsOfTheRightBehaviours) {
    const ListCase& c = GetParam();
    // A std::function built from nullptr tests false, and calling it would throw. The extra frame
    // lets destroyed objects leave before the recorded frames.
    if (c.before) {
        c.before(*this, world());
        tw.frame();
    }
    // Shared by both lambdas and both frames, so the change is made only once.
    bool changed = false;
    auto step = [&](bool late) {
        return [&, late](hosttest::Scripted& self) {
            note(self, late ? "late" : "update");
            // The order of the conditions matters: changed is set only in the phase the case asks
            // for. With inLate true, the frame step stops at the comparison and the late step
            // makes the change. The actor's own event is noted first, so it comes before whatever
            // the change causes.
            if (c.change && late == c.inLate && !std::exchange(changed, true)) c.change(*this, world());
        };
    };
    actor->update = step(false);
    actor->late = step(true);
    takeEvents();
    tw.frame();
    EXPECT_EQ(takeEvents(), c.frame1) << "frame 1";
    tw.frame();
    EXPECT_EQ(takeEvents(), c.frame2) << "frame 2";
}

// GoogleTest doesn't accept spaces or commas in a test name, so the index is used, as in case0;
// the readable name comes from PrintTo.
INSTANTIATE_TEST_SUITE_P(Changes, StepLists, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ListCase>& param) { return "case" + std::to_string(param.index); });

}  // namespace
