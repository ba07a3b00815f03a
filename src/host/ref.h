// Weak references to scene objects and their components. A reference tests as missing once its
// object has been removed (at the end of the frame in which it was destroyed) or its scene
// unloaded: never a dangling pointer. Using a missing reference throws MissingReference, which
// ends the current behaviour step or task with an error in the log.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace host {

class Object;

struct MissingReference : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The liveness token shared by an object and every reference to it.
struct ObjectLife {
    Object* object = nullptr;
    bool alive = true;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(std::shared_ptr<ObjectLife> life, T* target) : life_(std::move(life)), target_(target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : life_(other.life()), target_(other.getOrNull()) {}

    bool alive() const { return target_ && life_ && life_->alive; }
    explicit operator bool() const { return alive(); }
    T* getOrNull() const { return alive() ? target_ : nullptr; }
    T& get() const {
        if (!alive()) throw MissingReference(missingMessage());
        return *target_;
    }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }

    const std::shared_ptr<ObjectLife>& life() const { return life_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.getOrNull() == b.getOrNull(); }

private:
    static std::string missingMessage() { return "reference to a missing object (destroyed or never set)"; }
    std::shared_ptr<ObjectLife> life_;
    T* target_ = nullptr;
};

using ObjectRef = Ref<Object>;

}  // namespace host
