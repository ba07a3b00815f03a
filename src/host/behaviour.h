// Game logic attached to scene objects. The frame loop calls, for each behaviour:
//   onCreate()      creation step: inside the call that made or cloned the object (when active)
//   onStart()       once, before its first frame step, after every creation step of the scene
//   onUpdate()      frame step, while the object is active and the behaviour enabled
//   onLateUpdate()  late frame step, after the stepped tasks of the frame have resumed
//   onEnable() / onDisable()  when enabled/activated, and disabled/deactivated/destroyed
//   onMessage()     a message addressed to the object by name (World::postMessage)
// An exception thrown from any of these ends that step with an error in the log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/component.h"
#include "host/task.h"

namespace host {

class Behaviour : public Component {
public:
    Behaviour() : Component(true) {}
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a stepped task owned by this behaviour's object; its first step runs now.
    // The name appears in the log if the task fails.
    void startTask(Task task, std::string_view name);

    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onMessage(std::string_view method, std::string_view argument) {
        (void)method;
        (void)argument;
    }

private:
    friend class World;
    friend class Object;
    friend class ComponentRegistry;

    // Which frame steps the behaviour's class has of its own: the frame loop lists a behaviour
    // for the frame and late frame steps only where its class overrides them (the steps it
    // inherits from here do nothing). Known where the class is at hand (Object::add, the
    // registry's creation); a behaviour attached otherwise counts as having both.
    static constexpr std::uint8_t kOwnUpdate = 1, kOwnLateUpdate = 2;
    template <class T>
    void noteOwnSteps() {
        ownSteps_ = std::uint8_t((ownsUpdate<T>() ? kOwnUpdate : 0) | (ownsLateUpdate<T>() ? kOwnLateUpdate : 0));
    }
    // &T::onUpdate has the type of the class that declares the step T has; one declared out of
    // sight here (private or protected) counts as the class's own.
    template <class T>
    static constexpr bool ownsUpdate() {
        if constexpr (requires { &T::onUpdate; })
            return !std::is_same_v<decltype(&T::onUpdate), void (Behaviour::*)()>;
        else
            return true;
    }
    template <class T>
    static constexpr bool ownsLateUpdate() {
        if constexpr (requires { &T::onLateUpdate; })
            return !std::is_same_v<decltype(&T::onLateUpdate), void (Behaviour::*)()>;
        else
            return true;
    }
    std::uint8_t ownSteps_ = kOwnUpdate | kOwnLateUpdate;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and no onDisable since
};

}  // namespace host
