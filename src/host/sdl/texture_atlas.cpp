#include "host/sdl/texture_atlas.h"

#include <algorithm>
#include <cstring>

namespace host {

std::optional<AtlasPacker::Spot> AtlasPacker::place(int w, int h) {
    if (w <= 0 || h <= 0 || w > kLargestSide || h > kLargestSide) return std::nullopt;
    auto aligned = [&](int n) { return (n + align_ - 1) / align_ * align_; };
    const int bw = aligned(w + 2 * border_), bh = aligned(h + 2 * border_);
    for (int p = 0;; ++p) {
        if (p == int(pages_.size())) pages_.emplace_back();
        Page& page = pages_[std::size_t(p)];
        // The first shelf it fits on without wasting more than half the shelf's height.
        for (Shelf& s : page.shelves) {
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

std::vector<std::uint8_t> withBorder(const std::uint8_t* rgba, int w, int h, int border, int bw, int bh) {
    std::vector<std::uint8_t> out(std::size_t(bw) * std::size_t(bh) * 4);
    for (int y = 0; y < bh; ++y) {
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
