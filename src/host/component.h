// Parts attached to a scene object. Data-holding parts (renderer, collider, audio source, text
// mesh, camera) derive from Component directly; game logic derives from Behaviour.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "host/ref.h"

namespace host {

// The name a component class goes by in scene files and messages ("TextMesh"): the name it is
// registered under, else its own name without namespaces (an abstract base such as Collider).
std::string className(const std::type_info& type);

class Object;
class World;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    World& world() const;
    // The registered class name ("Renderer", "MainGameController", ...).
    const std::string& typeName() const { return *typeName_; }
    // True for game logic (a Behaviour): the frame loop asks this of every component in every
    // phase, where a dynamic_cast would cost a type walk each time.
    bool isBehaviour() const { return isBehaviour_; }

protected:
    explicit Component(bool isBehaviour) : isBehaviour_(isBehaviour) {}

private:
    friend class Object;
    friend class ComponentRegistry;
    // One name for every component of a class, kept by the registry: a name of its own in each
    // component would make every one of them a cache line longer (see ComponentList).
    static const std::string& noName();
    Object* object_ = nullptr;
    const std::string* typeName_ = &noName();
    bool isBehaviour_ = false;
};

}  // namespace host
