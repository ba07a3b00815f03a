/*
 * Finds room for pictures on shelves and builds the bordered pixels that go there. Both packers
 * work on the bordered block, while the spot they return points at the picture inside it;
 * withBorder fills a block of exactly that size. FreeingAtlasPacker::free subtracts the border
 * again to find the block, so it needs the spot as place() returned it.
 */
#include "host/sdl/texture_atlas.h"

#include <algorithm>
#include <cstring>

namespace host {

// The search ends only when a page takes the block, so a bordered block must fit a new page. With
// the default border and alignment the largest is 516 of 1024 pixels.
std::optional<AtlasPacker::Spot> AtlasPacker::place(int w, int h) {
    if (w <= 0 || h <= 0 || w > kLargestSide || h > kLargestSide) return std::nullopt;
    // Rounds up to a multiple of align_: a width of 10 with a border of 2 is 14, which becomes 16
    // when aligning to 4.
    auto aligned = [&](int n) { return (n + align_ - 1) / align_ * align_; };
    const int bw = aligned(w + 2 * border_), bh = aligned(h + 2 * border_);
    for (int p = 0;; ++p) {
        if (p == int(pages_.size())) pages_.emplace_back();
        Page& page = pages_[std::size_t(p)];
        // The first shelf it fits on without wasting more than half the shelf's height.
        for (Shelf& s : page.shelves) {
            // A shelf 40 high takes blocks from 21 to 40 high; lower ones look further.
            if (bh <= s.height && bh * 2 > s.height && s.used + bw <= kPageSize) {
                Spot spot{p, s.used + border_, s.y + border_, bw, bh};
                s.used += bw;
                return spot;
            }
        }
        if (page.used + bh <= kPageSize) {
            page.shelves.push_back({page.used, bh, bw});
            Spot spot{p, border_, page.used + border_, bw, bh};
            page.used += bh;
            return spot;
        }
    }
}

std::optional<FreeingAtlasPacker::Spot> FreeingAtlasPacker::place(int w, int h) {
    const int bw = w + 2 * border_;
    // Only the height is rounded: 17 with a border of 2 is 21, which becomes 24. The width stays
    // exact, since free() matches it.
    const int bh = (h + 2 * border_ + kHeightStep - 1) / kHeightStep * kHeightStep;
    if (w <= 0 || h <= 0 || bw > kPageSize || bh > kPageSize / 2) return std::nullopt;
    // The first page with room, so that the texts of a frame share as few pages as they can.
    for (int p = 0; p < maxPages_; ++p) {
        // A new page is one empty shelf covering everything, so placeInEmptySpace can cut from it
        // like any other space.
        if (p == int(pages_.size())) pages_.push_back(Page{{Shelf{0, kPageSize, {}, {Span{0, kPageSize}}}}});
        if (auto spot = placeOnShelf(p, bw, bh)) return spot;
        if (auto spot = placeInEmptySpace(p, bw, bh)) return spot;
    }
    return std::nullopt;
}

// Of the shelves in use high enough without wasting more than a third of their height, the least
// high with a free stretch wide enough; the first such stretch.
std::optional<FreeingAtlasPacker::Spot> FreeingAtlasPacker::placeOnShelf(int page, int bw, int bh) {
    Shelf* best = nullptr;
    std::size_t bestSpan = 0;
    for (Shelf& shelf : pages_[std::size_t(page)].shelves) {
        // A block 20 high accepts shelves up to 30. Empty shelves are skipped here because they
        // must first be cut to the block's height.
        if (shelf.empty() || bh > shelf.height || 2 * shelf.height > 3 * bh) continue;
        if (best && best->height <= shelf.height) continue;
        for (std::size_t i = 0; i < shelf.free.size(); ++i)
            if (shelf.free[i].width >= bw) {
                best = &shelf;
                bestSpan = i;
                break;
            }
    }
    if (!best) return std::nullopt;
    return take(page, *best, bestSpan, bw, bh);
}

// A new shelf of just the picture's height, cut from the smallest empty space it fits.
std::optional<FreeingAtlasPacker::Spot> FreeingAtlasPacker::placeInEmptySpace(int page, int bw, int bh) {
    std::vector<Shelf>& shelves = pages_[std::size_t(page)].shelves;
    // An index rather than a pointer, because the insert below may move the shelves.
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < shelves.size(); ++i)
        if (shelves[i].empty() && shelves[i].height >= bh && (!best || shelves[i].height < shelves[*best].height)) best = i;
    if (!best) return std::nullopt;
    // The rest goes in directly after the cut shelf, which keeps the shelves ordered by y without
    // gaps: 512 at y 0, cut for a block of 24, leaves 488 at y 24.
    if (shelves[*best].height > bh) {
        Shelf rest{shelves[*best].y + bh, shelves[*best].height - bh, {}, {Span{0, kPageSize}}};
        shelves[*best].height = bh;
        shelves.insert(shelves.begin() + std::ptrdiff_t(*best) + 1, rest);
    }
    return take(page, shelves[*best], 0, bw, bh);
}

// Cuts the block from the left end of the stretch: 30 out of 100 at x 40 leaves 70 at x 70. A
// stretch used up entirely is removed, so none of zero width remains.
FreeingAtlasPacker::Spot FreeingAtlasPacker::take(int page, Shelf& shelf, std::size_t span, int bw, int bh) {
    Span& room = shelf.free[span];
    Spot spot{page, room.x + border_, shelf.y + border_, bw, bh};
    shelf.used.push_back({room.x, bw});
    room.x += bw;
    room.width -= bw;
    if (room.width == 0) shelf.free.erase(shelf.free.begin() + std::ptrdiff_t(span));
    return spot;
}

void FreeingAtlasPacker::free(const Spot& spot) {
    if (spot.page < 0 || spot.page >= int(pages_.size())) return;
    Page& page = pages_[std::size_t(spot.page)];
    const int x = spot.x - border_, y = spot.y - border_;
    // Shelves do not overlap, so the top edge alone identifies one.
    auto shelf = std::find_if(page.shelves.begin(), page.shelves.end(), [&](const Shelf& s) { return s.y == y; });
    if (shelf == page.shelves.end()) return;
    auto used = std::find_if(shelf->used.begin(), shelf->used.end(),
                             [&](const Span& s) { return s.x == x && s.width == spot.blockWidth; });
    if (used == shelf->used.end()) return;
    shelf->used.erase(used);
    if (shelf->empty()) {
        // One full-width stretch again, which placeInEmptySpace relies on when it takes stretch 0.
        // Joining may erase this shelf, so it is not touched afterwards.
        shelf->free = {Span{0, kPageSize}};
        joinEmptyShelvesAround(page, std::size_t(shelf - page.shelves.begin()));
        return;
    }
    // Back among the free stretches, joined with those it touches.
    std::vector<Span>& free = shelf->free;
    // Inserting before the first stretch further right keeps them sorted, so only the two
    // neighbours can touch the new one. Freeing 30 to 50 between 0 to 30 and 50 to 80 leaves a
    // single stretch, 0 to 80.
    auto next = std::find_if(free.begin(), free.end(), [&](const Span& s) { return s.x > x; });
    auto at = free.insert(next, Span{x, spot.blockWidth});
    if (std::next(at) != free.end() && at->x + at->width == std::next(at)->x) {
        at->width += std::next(at)->width;
        free.erase(std::next(at));
    }
    if (at != free.begin() && std::prev(at)->x + std::prev(at)->width == at->x) {
        std::prev(at)->width += at->width;
        free.erase(at);
    }
}

// The shelf below is absorbed first, while index i still holds; then the one above takes the sum.
// Done at every emptying, this keeps two empty shelves from ever being adjacent.
void FreeingAtlasPacker::joinEmptyShelvesAround(Page& page, std::size_t i) {
    std::vector<Shelf>& shelves = page.shelves;
    if (i + 1 < shelves.size() && shelves[i + 1].empty()) {
        shelves[i].height += shelves[i + 1].height;
        shelves.erase(shelves.begin() + std::ptrdiff_t(i) + 1);
    }
    if (i > 0 && shelves[i - 1].empty()) {
        shelves[i - 1].height += shelves[i].height;
        shelves.erase(shelves.begin() + std::ptrdiff_t(i));
    }
}

std::vector<std::uint8_t> withBorder(const std::uint8_t* rgba, int w, int h, int border, int bw, int bh) {
    std::vector<std::uint8_t> out(std::size_t(bw) * std::size_t(bh) * 4);
    for (int y = 0; y < bh; ++y) {
        // Clamping repeats the nearest edge pixel, also into the extra space from rounding. With w
        // = 10 and a border of 2, columns 0 to 2 read source column 0, and 11 onwards read column
        // 9. Both w and h must be at least 1, or the clamp's range is invalid.
        int sy = std::clamp(y - border, 0, h - 1);
        const std::uint8_t* row = rgba + std::size_t(sy) * std::size_t(w) * 4;
        std::uint8_t* o = out.data() + std::size_t(y) * std::size_t(bw) * 4;
        for (int x = 0; x < bw; ++x) {
            int sx = std::clamp(x - border, 0, w - 1);
            std::memcpy(o + std::size_t(x) * 4, row + std::size_t(sx) * 4, 4);
        }
    }
    return out;
}

}  // namespace host
