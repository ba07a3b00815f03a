// Parts attached to a scene object. Data-holding parts (renderer, collider, audio source, text
// mesh, camera) derive from Component directly; game logic derives from Behaviour.
#pragma once

#include <memory>
#include <string>

#include "host/ref.h"

namespace host {

class Object;
class World;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    World& world() const;
    // The registered class name ("Renderer", "MainGameController", ...).
    const std::string& typeName() const { return typeName_; }
    // True for game logic (a Behaviour): the frame loop asks this of every component in every
    // phase, where a dynamic_cast would cost a type walk each time.
    bool isBehaviour() const { return isBehaviour_; }

protected:
    explicit Component(bool isBehaviour) : isBehaviour_(isBehaviour) {}

private:
    friend class Object;
    friend class ComponentRegistry;
    Object* object_ = nullptr;
    std::string typeName_;
    bool isBehaviour_ = false;
};

}  // namespace host
