// Small scenes built in code for the backend tests: a main camera and a few drawn objects.
#pragma once

#include <memory>
#include <string>

#include "host/host.h"

namespace desktop_test {

inline std::unique_ptr<host::World> emptyWorld() {
    auto world = std::make_unique<host::World>(host::makeMemorySettingsStore());
    world->screen().width = 1280;
    world->screen().height = 720;
    return world;
}

// Orthographic size 5: the screen shows x in [-8.89, 8.89] and y in [-5, 5].
inline host::Object& addCamera(host::World& world, host::Color background = {0, 0, 1, 1}) {
    host::Object& o = world.createObject("Main Camera");
    o.setTag("MainCamera");
    o.setLocalPosition({0, 0, -10});
    auto& camera = o.add<host::Camera>();
    camera.orthographicSize = 5;
    camera.background = background;
    return o;
}

inline host::Object& addQuad(host::World& world, const std::string& name, host::Vec3 position, host::Vec3 scale,
                             host::Color color, host::MeshKind mesh = host::MeshKind::Quad) {
    host::Object& o = world.createObject(name);
    o.setLocalPosition(position);
    o.setLocalScale(scale);
    auto& r = o.add<host::Renderer>();
    r.mesh = mesh;
    r.material().color = color;
    return o;
}

inline host::TextureRef solidTexture(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto t = std::make_shared<host::Texture>();
    t->width = w;
    t->height = h;
    for (int i = 0; i < w * h; ++i) t->rgba.insert(t->rgba.end(), {r, g, b, a});
    return t;
}

}  // namespace desktop_test
