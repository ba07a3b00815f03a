// A behaviour that writes every step it takes to one list ("create:Crate", "start:Crate",
// "update:Crate", "task:Crate" ...), so that a test can compare the order the engine promises
// with the order that happened. Its fields cover every kind of value the loader fills.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "testkit/test_world.h"

namespace hosttest {

inline const std::string kContent = STACKSERVE_TEST_FIXTURES "/host";

class Recorder : public host::Behaviour {
public:
    static inline std::vector<std::string> events;
    static inline int classWideCount = 0;

    static void describe(host::Fields<Recorder>& f) {
        f.field("label", &Recorder::label);
        f.field("count", &Recorder::count);
        f.field("speed", &Recorder::speed);
        f.field("mode", &Recorder::mode);
        f.field("interval", &Recorder::interval);
        f.field("target", &Recorder::target);
        f.field("peer", &Recorder::peer);
        f.field("prefab", &Recorder::prefab);
        f.field("targets", &Recorder::targets);
        f.classWide("classWideCount", &classWideCount);
        f.state("countAtStart", &Recorder::countAtStart);
    }

    std::string label;  // recorded instead of the object's name when set
    int count = 0;
    float speed = 0;
    // The stepped task onStart begins: "" none, "frames" (one step a frame), "seconds"
    // (one step every `interval` seconds), "throw" (fails in its second step).
    std::string mode;
    double interval = 0.1;
    host::ObjectRef target;
    host::Ref<Recorder> peer;
    host::ObjectRef prefab;
    std::vector<host::ObjectRef> targets;

    std::string targetAtCreate;  // what onCreate saw in `target`
    int countAtStart = -1;       // what onStart saw in `count`

    std::string who() const { return label.empty() ? object().name() : label; }
    void record(const std::string& step) { events.push_back(step + ":" + who()); }

    void onCreate() override {
        record("create");
        if (target) targetAtCreate = target->name();
    }
    void onStart() override {
        record("start");
        countAtStart = count;
        if (mode == "frames") startTask(everyFrame(), "everyFrame");
        if (mode == "seconds") startTask(everyInterval(), "everyInterval");
        if (mode == "throw") startTask(failing(), "failing");
    }
    void onUpdate() override { record("update"); }
    void onLateUpdate() override { record("late"); }
    void onEnable() override { record("enable"); }
    void onDisable() override { record("disable"); }
    void onMessage(std::string_view method, std::string_view argument) override {
        record("message " + std::string(method) + "(" + std::string(argument) + ")");
    }

    host::Task everyFrame() {
        for (;;) {
            record("task");
            co_await host::nextFrame();
        }
    }
    host::Task everyInterval() {
        for (;;) {
            record("task");
            co_await host::seconds(interval);
        }
    }
    host::Task failing() {
        record("task");
        co_await host::nextFrame();
        throw std::runtime_error("the oven is on fire");
    }
};

// A behaviour whose steps a test writes in place, for the one rule it shows.
class Scripted : public host::Behaviour {
public:
    static void describe(host::Fields<Scripted>&) {}
    std::function<void(Scripted&)> start, update, late, disable;
    void onStart() override { run(start); }
    void onUpdate() override { run(update); }
    void onLateUpdate() override { run(late); }
    void onDisable() override { run(disable); }

private:
    void run(const std::function<void(Scripted&)>& fn) {
        if (fn) fn(*this);
    }
};

// Records "present" where the backend would draw.
struct PresentRecorder : host::Presenter {
    void present(host::World&) override { Recorder::events.push_back("present"); }
};

inline void registerRecorder() {
    host::ComponentRegistry::global().add<Recorder>("Recorder");
    host::ComponentRegistry::global().add<Scripted>("Scripted");
}

// Every engine test starts from an empty record and the host fixture content.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : tw(kContent) {
        registerRecorder();
        Recorder::events.clear();
        Recorder::classWideCount = 0;
    }
    host::World& world() { return tw.world(); }
    std::vector<std::string>& events() { return Recorder::events; }
    // The recorded steps since the last call.
    std::vector<std::string> takeEvents() { return std::exchange(Recorder::events, {}); }
    Recorder& recorderOn(const std::string& path) { return tw.object(path).require<Recorder>(); }
    // An object with a recorder, made by code.
    Recorder& makeRecorder(const std::string& name, const std::string& mode = "") {
        auto& o = world().createObject(name);
        o.setActive(false);  // set the mode before the creation step runs
        auto& r = o.add<Recorder>();
        r.mode = mode;
        o.setActive(true);
        return r;
    }

    Scripted& makeScripted(const std::string& name) { return world().createObject(name).add<Scripted>(); }
    // Recorded entries that begin with one of these steps, in order.
    std::vector<std::string> only(std::initializer_list<std::string> steps) const {
        std::vector<std::string> out;
        for (auto& e : Recorder::events)
            for (auto& s : steps)
                if (e.rfind(s + ":", 0) == 0) out.push_back(e);
        return out;
    }

    testkit::TestWorld tw;
};

}  // namespace hosttest
