// Pictures packed into a few shared pages, so that a frame of many small pictures is a few draw
// calls instead of one per picture. Packing is by shelves (rows of pictures in the order they
// are first drawn); each picture sits inside a border of its own edge pixels, so that bilinear
// filtering at its edge reads what clamping to the edge of a texture of its own would: nothing of
// its neighbours bleeds in, and a picture looks as it did on its own texture. Pages are never
// repacked: a picture keeps its place while the renderer lives. CPU-side only (no GL here).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace host {

class AtlasPacker {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kLargestSide = 512;  // larger pictures keep a texture of their own

    // `border`: edge pixels repeated around each picture; `align`: each bordered block starts
    // and ends on a multiple of it, so that a page's mipmap levels up to log2(align) halve each
    // block on its own (with a border of `align` pixels, filtering at those levels stays inside
    // the picture's own pixels too).
    explicit AtlasPacker(int border = 2, int align = 1) : border_(border), align_(align) {}

    struct Spot {
        int page = 0;
        int x = 0, y = 0;  // the picture's top-left pixel in the page (its border is outside)
        int blockWidth = 0, blockHeight = 0;  // the bordered block, from (x - border, y - border)
    };
    // A place for a w x h picture; none when it is larger than kLargestSide.
    std::optional<Spot> place(int w, int h);
    int pages() const { return int(pages_.size()); }
    int border() const { return border_; }

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    struct Page {
        std::vector<Shelf> shelves;
        int used = 0;  // height of the shelves so far
    };
    int border_, align_;
    std::vector<Page> pages_;
};

// The w x h picture inside a bw x bh block, its top-left pixel at (border, border) and its edge
// pixels repeated into the rest: what goes into the page at (x - border, y - border). RGBA, top
// row first.
std::vector<std::uint8_t> withBorder(const std::uint8_t* rgba, int w, int h, int border, int bw, int bh);

}  // namespace host
