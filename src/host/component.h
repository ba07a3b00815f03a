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
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    World& world() const;
    // The registered class name ("Renderer", "MainGameController", ...).
    const std::string& typeName() const { return typeName_; }

private:
    friend class Object;
    friend class ComponentRegistry;
    Object* object_ = nullptr;
    std::string typeName_;
};

}  // namespace host
