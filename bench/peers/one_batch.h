// The peer of drawing a frame: the same quads as the game's draw list, with their tints, filled
// into one vertex buffer and drawn with one texture in one draw call. Needs a current GL context.
#pragma once

#include <vector>

#include "host/sdl/draw_list.h"
#include "host/sdl/gl.h"

namespace peers {

class OneBatch {
public:
    OneBatch();
    ~OneBatch();
    OneBatch(const OneBatch&) = delete;
    OneBatch& operator=(const OneBatch&) = delete;
    void draw(const host::DrawList& list, int width, int height);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    GLuint program_ = 0, buffer_ = 0, texture_ = 0;
    GLint position_ = -1, uv_ = -1, colour_ = -1;
    std::vector<Vertex> vertices_;
};

}  // namespace peers
