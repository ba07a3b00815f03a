// Atlas pages: pictures never overlap with their borders, the blocks keep their alignment (so a
// page's mipmap levels halve each block on its own), and a border repeats the picture's edge.
// The text pages' packer gives freed places out again, joins free space, and says when it is full.
#include "host/sdl/texture_atlas.h"

#include <gtest/gtest.h>

namespace {

using host::AtlasPacker;
using host::FreeingAtlasPacker;

struct Block {
    int page, x0, y0, x1, y1;
    bool overlaps(const Block& o) const { return o.page == page && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Block blockOf(const AtlasPacker::Spot& spot, int border) {
    return {spot.page, spot.x - border, spot.y - border, spot.x - border + spot.blockWidth, spot.y - border + spot.blockHeight};
}

TEST(AtlasPacker, BlocksNeverOverlapStayInTheirPageAndKeepTheirAlignment) {
    struct Case {
        int border, align;
    };
    for (Case c : {Case{2, 1}, Case{8, 8}}) {
        SCOPED_TRACE("border " + std::to_string(c.border) + ", align " + std::to_string(c.align));
        AtlasPacker packer(c.border, c.align);
        std::vector<Block> blocks;
        for (int i = 0; i < 300; ++i) {
            int w = 1 + (i * 37) % 200, h = 1 + (i * 53) % 150;
            auto spot = packer.place(w, h);
            ASSERT_TRUE(spot);
            Block b = blockOf(*spot, c.border);
            EXPECT_GE(b.x0, 0);
            EXPECT_GE(b.y0, 0);
            EXPECT_LE(b.x1, AtlasPacker::kPageSize);
            EXPECT_LE(b.y1, AtlasPacker::kPageSize);
            EXPECT_GE(spot->blockWidth, w + 2 * c.border);
            EXPECT_GE(spot->blockHeight, h + 2 * c.border);
            for (int v : {b.x0, b.y0, b.x1, b.y1}) EXPECT_EQ(v % c.align, 0);
            for (const Block& o : blocks) EXPECT_FALSE(b.overlaps(o)) << "picture " << i;
            blocks.push_back(b);
        }
        EXPECT_GT(packer.pages(), 1);  // 300 pictures need more than one page
        EXPECT_FALSE(packer.place(AtlasPacker::kLargestSide + 1, 4)) << "a large picture keeps its own texture";
    }
}

TEST(AtlasPacker, TheBorderRepeatsThePicturesEdgePixels) {
    // 2 x 1: red, green.
    const std::uint8_t picture[] = {255, 0, 0, 255, 0, 255, 0, 255};
    std::vector<std::uint8_t> block = host::withBorder(picture, 2, 1, 2, 8, 5);
    ASSERT_EQ(block.size(), 8u * 5u * 4u);
    auto at = [&](int x, int y) { return block[(std::size_t(y) * 8 + std::size_t(x)) * 4 + 1]; };  // green channel
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(at(0, y), 0) << y;    // left border: red
        EXPECT_EQ(at(2, y), 0) << y;    // the picture's red pixel
        EXPECT_EQ(at(3, y), 255) << y;  // its green one
        EXPECT_EQ(at(7, y), 255) << y;  // right border and beyond: green
    }
}

// Texts coming and going as in a level (a clock, amounts, bubbles): at any time about twenty live,
// of mixed sizes, each freed a while after it came. The live pictures never overlap (a picture
// given back twice changes nothing), and freed places are used again: it all stays on one page.
TEST(FreeingAtlasPacker, TextsComingAndGoingNeverOverlapAndReuseTheirPlaces) {
    FreeingAtlasPacker packer(2, 2);
    struct Live {
        AtlasPacker::Spot spot;
        int w, h;
    };
    std::vector<Live> live;
    unsigned seed = 12345;
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int i = 0; i < 5000; ++i) {
        int w = 8 + int(next(150)), h = 10 + int(next(30));
        auto spot = packer.place(w, h);
        ASSERT_TRUE(spot) << "picture " << i;
        Block b = blockOf(*spot, 2);
        ASSERT_GE(b.x0, 0);
        ASSERT_GE(b.y0, 0);
        ASSERT_LE(b.x1, FreeingAtlasPacker::kPageSize);
        ASSERT_LE(b.y1, FreeingAtlasPacker::kPageSize);
        ASSERT_GE(spot->blockWidth, w + 4);
        ASSERT_GE(spot->blockHeight, h + 4);
        for (const Live& o : live) ASSERT_FALSE(b.overlaps(blockOf(o.spot, 2))) << "picture " << i;
        live.push_back({*spot, w, h});
        if (live.size() > 20) {
            std::size_t gone = next(unsigned(live.size()));
            packer.free(live[gone].spot);
            if (i % 7 == 0) packer.free(live[gone].spot);  // once more: ignored
            live.erase(live.begin() + std::ptrdiff_t(gone));
        }
    }
    EXPECT_EQ(packer.pages(), 1);
}

// A full page, then holes: a picture wider than any hole waits for its neighbours to leave,
// which joins the holes; an emptied page takes pictures as large as a fresh one.
TEST(FreeingAtlasPacker, FreedPlacesJoinSoThatLargerPicturesFitAgain) {
    FreeingAtlasPacker packer(2, 1);
    constexpr int kSide = 60;  // 64 x 64 with the border
    constexpr std::size_t kRow = FreeingAtlasPacker::kPageSize / 64;
    std::vector<AtlasPacker::Spot> spots;
    while (auto spot = packer.place(kSide, kSide)) spots.push_back(*spot);
    ASSERT_EQ(spots.size(), kRow * kRow);
    EXPECT_EQ(packer.pages(), 1) << "one page at most";
    EXPECT_FALSE(packer.place(4, 4)) << "full";

    for (std::size_t i = 0; i < spots.size(); i += 2) packer.free(spots[i]);  // every other one
    EXPECT_FALSE(packer.place(2 * kSide, kSide)) << "no hole is wider than one picture";
    auto again = packer.place(kSide, kSide);
    ASSERT_TRUE(again) << "a hole of its size";
    EXPECT_EQ(blockOf(*again, 2).x0 % 128, 0) << "in one of the holes";
    packer.free(*again);

    for (std::size_t i = 1; i < kRow; i += 2) packer.free(spots[i]);  // the rest of the first shelf
    auto wide = packer.place(FreeingAtlasPacker::kPageSize - 4, kSide);
    ASSERT_TRUE(wide) << "the first shelf's holes joined";
    EXPECT_EQ(wide->y, spots[0].y);
    packer.free(*wide);

    for (std::size_t i = kRow + 1; i < spots.size(); i += 2) packer.free(spots[i]);
    // Emptied shelves join one another: two pictures of half the page's height fit.
    const int half = FreeingAtlasPacker::kPageSize / 2 - 4;
    auto top = packer.place(FreeingAtlasPacker::kPageSize - 4, half);
    auto bottom = packer.place(FreeingAtlasPacker::kPageSize - 4, half);
    ASSERT_TRUE(top && bottom);
    EXPECT_FALSE(blockOf(*top, 2).overlaps(blockOf(*bottom, 2)));
    EXPECT_EQ(bottom->page, 0);
}

TEST(FreeingAtlasPacker, PicturesLargerThanAPageCanHoldAreRefused) {
    FreeingAtlasPacker packer(2, 1);
    EXPECT_FALSE(packer.place(FreeingAtlasPacker::kPageSize - 3, 10)) << "wider than the page with its border";
    EXPECT_FALSE(packer.place(10, FreeingAtlasPacker::kPageSize / 2)) << "higher than half the page";
    EXPECT_FALSE(packer.place(0, 10));
    EXPECT_TRUE(packer.place(FreeingAtlasPacker::kPageSize - 4, FreeingAtlasPacker::kPageSize / 2 - 4));
}

}  // namespace
