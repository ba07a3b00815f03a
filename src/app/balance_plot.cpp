// The balance report as a picture: spare time and stars per level, a panel per player.
#include "app/balance.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Draws one panel per player, one below the other, with the levels as slots from left to right.
// plotBalance sizes the canvas by the number of levels and players, then goes through the levels
// twice, first for the star bars and loss marks and then for the spare time, so that the curve
// lies on top. Shapes are painted by Canvas, whose rect and line both end in dot. The panels share
// one time scale, so their heights can be compared.
struct Rgb {
    std::uint8_t r, g, b;
};

class Canvas {
public:
    // Starts opaque white, four bytes a pixel.
    Canvas(int w, int h) : pic_{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 4, 255)} {}
    void dot(int x, int y, Rgb c) {
        // Clips for every shape, so callers may draw across the edge.
        if (x < 0 || y < 0 || x >= pic_.width || y >= pic_.height) return;
        std::uint8_t* p = &pic_.rgba[(std::size_t(y) * std::size_t(pic_.width) + std::size_t(x)) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
    void rect(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) dot(x, y, c);
    }
    void line(int x0, int y0, int x1, int y1, Rgb c, int thick = 1, int dash = 0) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            // With dash 6, steps 0 to 5 are drawn, 6 to 11 are skipped, and so on.
            if (dash && (i / dash) % 2) continue;
            const int x = x0 + (steps ? (x1 - x0) * i / steps : 0), y = y0 + (steps ? (y1 - y0) * i / steps : 0);
            // Thickness 3 covers x-1 to x+1, thickness 2 covers x-1 and x.
            rect(x - thick / 2, y - thick / 2, x + (thick - 1) / 2, y + (thick - 1) / 2, c);
        }
    }
    // Moves the pixels out, so nothing may be drawn afterwards.
    Picture take() { return std::move(pic_); }

private:
    Picture pic_;
};

}  // namespace

Picture plotBalance(const std::vector<CareerLevel>& levels, const std::vector<BalancePlayer>& players,
                    const std::vector<BalanceResult>& results) {
    constexpr int kPanelH = 220, kMargin = 30, kSlot = 44;
    const Rgb colours[] = {{40, 160, 70}, {40, 100, 200}, {210, 60, 50}, {150, 80, 190}};
    const int n = int(levels.size());
    const int width = 2 * kMargin + n * kSlot;
    const int height = kMargin + int(players.size()) * (kPanelH + kMargin);
    Canvas canvas(width, height);
    double maxLeft = 60;
    for (const BalanceResult& r : results) maxLeft = std::max(maxLeft, double(r.secondsLeft));
    // Rounded up to a multiple of 30: a best of 95 s gives a scale of 120 s. The start at 60 keeps
    // both star lines inside the panel.
    maxLeft = std::ceil(maxLeft / 30) * 30;

    for (std::size_t p = 0; p < players.size(); ++p) {
        const int top = kMargin + int(p) * (kPanelH + kMargin), bottom = top + kPanelH;
        // The colours repeat after four players, so the fifth has the first one's.
        const Rgb colour = colours[p % 4];
        // A quarter of the colour's distance from white: 40 becomes 255 - 215 / 4 = 202.
        const Rgb pale{std::uint8_t(255 - (255 - colour.r) / 4), std::uint8_t(255 - (255 - colour.g) / 4),
                       std::uint8_t(255 - (255 - colour.b) / 4)};
        // y grows downwards: on a 120 s scale, 30 s lies 55 pixels above the bottom.
        auto yOf = [&](double seconds) { return bottom - int(seconds / maxLeft * kPanelH); };
        canvas.rect(kMargin, top, width - kMargin, bottom, {248, 246, 240});
        // Stars as bars: a full bar is 3 stars.
        for (int i = 0; i < n; ++i) {
            const BalanceSummary s = balanceSummary(results, levels[std::size_t(i)].levelID, int(p));
            const int x0 = kMargin + i * kSlot + 6, x1 = x0 + kSlot - 12;
            // One star is 220 / 3 = 73 rows; the + 1 makes up for rect including both ends.
            if (s.fewestStars > 0) canvas.rect(x0, bottom - s.fewestStars * kPanelH / 3 + 1, x1, bottom, pale);
            if (s.wins < s.plays) canvas.rect(x0, bottom - 6, x1, bottom, {220, 40, 40});  // some seed lost
        }
        // The star lines: 60 s and 30 s left.
        canvas.line(kMargin, yOf(60), width - kMargin, yOf(60), {120, 120, 120}, 1, 6);
        canvas.line(kMargin, yOf(30), width - kMargin, yOf(30), {170, 170, 170}, 1, 3);
        // Page boundaries.
        for (int i = 8; i < n; i += 8) canvas.line(kMargin + i * kSlot, top, kMargin + i * kSlot, bottom, {90, 90, 90}, 2);
        // Spare time: one point per level, joined.
        int lastX = -1, lastY = -1;
        for (int i = 0; i < n; ++i) {
            const BalanceSummary s = balanceSummary(results, levels[std::size_t(i)].levelID, int(p));
            const int x = kMargin + i * kSlot + kSlot / 2, y = yOf(s.meanLeft);
            if (lastX >= 0) canvas.line(lastX, lastY, x, y, colour, 3);
            canvas.rect(x - 3, y - 3, x + 3, y + 3, colour);
            lastX = x, lastY = y;
        }
        canvas.line(kMargin, top, kMargin, bottom, {0, 0, 0});
        canvas.line(kMargin, bottom, width - kMargin, bottom, {0, 0, 0});
        // The player's colour tab and its think time as ticks (one per second).
        canvas.rect(4, top, kMargin - 8, top + 40, colour);
        // Rounds to whole seconds, halves up: 2.5 s gives 3 ticks, 0 gives none.
        for (int t = 0; t < int(players[p].think + 0.5); ++t) canvas.rect(6, top + 48 + t * 8, kMargin - 10, top + 52 + t * 8, colour);
    }
    return canvas.take();
}

}  // namespace app
