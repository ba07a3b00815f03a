// Camera rays and raycasts against colliders.
#pragma once

#include "host/math.h"

namespace host {

class Object;
class Collider;

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    // Cast through a bar beside the camera's picture, where nothing is shown: it meets nothing
    // (the scene may keep objects waiting there, like pages about to slide in).
    bool offPicture = false;
    Vec3 point(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Object* object = nullptr;  // valid for the current step only
    Collider* collider = nullptr;
    Vec3 point;
    float distance = 0;
    explicit operator bool() const { return object != nullptr; }
};

}  // namespace host
