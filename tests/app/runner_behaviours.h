// Behaviours of the runner's fixture scenes (tests/fixtures/app/scenes): they write to the log
// what the runner made happen, so that a test can read the run from its output.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "host/host.h"

namespace apptest {

// Counts the presses that hit its object, by the game's press rule: a moved first touch, or
// mouse button 0 going down, raycast through the main camera.
class TapCounter : public host::Behaviour {
public:
    static inline int totalTaps = 0;
    int taps = 0;

    static void describe(host::Fields<TapCounter>& f) {
        f.field("taps", &TapCounter::taps);
        f.classWide("totalTaps", &totalTaps);
    }
    void onUpdate() override {
        const host::InputState& in = world().input();
        std::optional<host::Vec2> at;
        if (in.touchCount() > 0 && in.touch(0).phase == host::TouchPhase::Moved)
            at = in.touch(0).position;
        else if (in.getMouseButtonDown(0))
            at = in.mousePosition;
        if (!at || world().raycast(world().screenPointToRay(*at)).object != &object()) return;
        ++taps;
        ++totalTaps;
        world().settings().setInt("taps." + object().name(), taps);
        host::log::debug("tapped " + object().name() + " " + std::to_string(taps));
    }
};

// Writes the facts of the run once, and every key, touch and release as it comes.
class RunWatcher : public host::Behaviour {
public:
    static void describe(host::Fields<RunWatcher>&) {}
    void onStart() override {
        host::log::debug("scene " + world().activeSceneName());
        host::log::debug("version " + world().app().version);
        host::log::debug("random " + std::to_string(world().random().range(0, 1000000)));
        host::log::debug("delta " + host::formatFloat(world().time().deltaTime()));
        if (world().settings().hasKey("greeting")) host::log::debug("greeting " + world().settings().getString("greeting"));
    }
    void onUpdate() override {
        const host::InputState& in = world().input();
        const char* names[] = {"P", "R", "Escape"};
        for (int k = 0; k < 3; ++k) {
            if (in.getKeyDown(host::Key(k))) host::log::debug(std::string("key down ") + names[k]);
            if (in.getKeyUp(host::Key(k))) host::log::debug(std::string("key up ") + names[k]);
        }
        const char* phases[] = {"began", "moved", "stationary", "ended"};
        if (in.touchCount() > 0) host::log::debug(std::string("touch ") + phases[int(in.touch(0).phase)]);
        if (in.getMouseButtonUp(0)) host::log::debug("released");
    }
};

// Writes every message it receives (the platform's reports arrive this way).
class MessageLogger : public host::Behaviour {
public:
    static void describe(host::Fields<MessageLogger>&) {}
    void onMessage(std::string_view method, std::string_view argument) override {
        host::log::debug(object().name() + " " + std::string(method) + " " + std::string(argument));
    }
};

// Fails every frame, the way a broken behaviour floods the log.
class FailsEveryFrame : public host::Behaviour {
public:
    static void describe(host::Fields<FailsEveryFrame>&) {}
    void onUpdate() override { throw std::runtime_error("broken"); }
};

inline void registerRunnerBehaviours() {
    auto& registry = host::ComponentRegistry::global();
    registry.add<TapCounter>("TapCounter");
    registry.add<RunWatcher>("RunWatcher");
    registry.add<MessageLogger>("MessageLogger");
    registry.add<FailsEveryFrame>("FailsEveryFrame");
}

}  // namespace apptest
