// What one frame shows, as a back-to-front list of textured, tinted quads in normalised device
// coordinates. Building the list decides everything about the picture (projection through the
// main camera, depth order, box faces, text placement); the GL renderer only executes it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/sdl/text_fit.h"
#include "host/world.h"

namespace host {

struct DrawVertex {
    float x = 0, y = 0;  // normalised device coordinates, y up
    float u = 0, v = 0;  // texture coordinates, v = 0 at the picture's top row
};

// A rasterised text block, owned by whoever implements TextImages.
struct TextImage {
    std::uintptr_t handle = 0;  // the implementation's name for the picture (a GL texture)
    int width = 0, height = 0;  // pixels
    int lineHeight = 1;         // pixels from one line to the next
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // where in that texture the picture lies (v0: top row)
};

class TextImages : public TextMeasure {
public:
    // The picture of `text` in white, `pixelSize` pixels per line, lines aligned by `anchor`;
    // nullptr when nothing can be drawn (empty text, unreadable font).
    virtual const TextImage* imageFor(const Font& font, int pixelSize, const std::string& text, TextAnchor anchor) = 0;
    // The size of the picture imageFor() would draw (an implementation may measure without drawing).
    TextSize measure(const Font& font, int pixelSize, const std::string& text) override {
        const TextImage* image = imageFor(font, pixelSize, text, TextAnchor::UpperLeft);
        return image ? TextSize{image->width, image->height, image->lineHeight} : TextSize{};
    }
    // The layouts of the texts that have a box, kept from frame to frame.
    TextFitCache& fitted() { return fitted_; }

private:
    TextFitCache fitted_;
};

struct DrawItem {
    std::array<DrawVertex, 4> corners;  // bottom-left, bottom-right, top-right, top-left
    Color tint = Color::white();        // straight (not premultiplied) alpha
    TextureRef texture;                 // null: plain colour (unless textImage is set)
    const TextImage* textImage = nullptr;
    bool repeat = false;                // the texture coordinates leave [0, 1]
    // Sort keys: farther depth (larger z) first, then sortingOrder, then creation order, then
    // the part of the object (box faces far to near, the text last).
    float depth = 0;
    int sortingOrder = 0;
    long sequence = 0;
    int part = 0;
};

struct DrawList {
    Color background{0, 0, 0, 1};
    std::vector<DrawItem> items;  // in drawing order
};

// The picture of the world seen by its main camera on a `width` x `height` pixel target. With
// no main camera the list is empty. `text` may be null (text meshes are then left out).
DrawList buildDrawList(const World& world, int width, int height, TextImages* text);

}  // namespace host
