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

// Places pictures that come and go (the texts: clocks, amounts, bubbles) in shared pages, and
// uses a freed picture's place again. Pictures sit on shelves, as in AtlasPacker; each shelf
// keeps the stretches of it that are free, joined with their neighbours as pictures leave, and a
// shelf left empty goes back to its page, joined with the empty space above and below it, for
// shelves of any height. Heights are rounded up to a few pixels, so that texts of nearly the same
// size share shelves. When every page is full, place() says so and the caller keeps the picture
// elsewhere. CPU-side only.
class FreeingAtlasPacker {
public:
    using Spot = AtlasPacker::Spot;
    // Smaller than the picture pages: a frame's texts are few and small, and a page is memory
    // from the first text on.
    static constexpr int kPageSize = 512;
    static constexpr int kHeightStep = 4;

    explicit FreeingAtlasPacker(int border = 2, int maxPages = 4) : border_(border), maxPages_(maxPages) {}

    // A place for a w x h picture; none when it does not fit an empty page (wider than the page,
    // or higher than half of it) or every page is full.
    std::optional<Spot> place(int w, int h);
    // Gives back a place place() handed out. A spot that is not in use is ignored.
    void free(const Spot& spot);
    int pages() const { return int(pages_.size()); }
    int border() const { return border_; }

private:
    struct Span {
        int x = 0, width = 0;
    };
    struct Shelf {
        int y = 0, height = 0;
        std::vector<Span> used;  // the pictures' blocks; none: empty space, for a shelf of any height
        std::vector<Span> free;  // by x, never touching one another
        bool empty() const { return used.empty(); }
    };
    struct Page {
        std::vector<Shelf> shelves;  // by y, covering the page from top to bottom
    };
    std::optional<Spot> placeOnShelf(int page, int bw, int bh);
    std::optional<Spot> placeInEmptySpace(int page, int bw, int bh);
    Spot take(int page, Shelf& shelf, std::size_t span, int bw, int bh);
    void joinEmptyShelvesAround(Page& page, std::size_t shelf);
    int border_, maxPages_;
    std::vector<Page> pages_;
};

// The w x h picture inside a bw x bh block, its top-left pixel at (border, border) and its edge
// pixels repeated into the rest: what goes into the page at (x - border, y - border). RGBA, top
// row first.
std::vector<std::uint8_t> withBorder(const std::uint8_t* rgba, int w, int h, int border, int bw, int bh);

}  // namespace host
