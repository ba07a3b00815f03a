// Atlas pages: pictures never overlap with their borders, the blocks keep their alignment (so a
// page's mipmap levels halve each block on its own), and a border repeats the picture's edge.
#include "host/sdl/texture_atlas.h"

#include <gtest/gtest.h>

namespace {

using host::AtlasPacker;

TEST(AtlasPacker, BlocksNeverOverlapStayInTheirPageAndKeepTheirAlignment) {
    struct Case {
        int border, align;
    };
    for (Case c : {Case{2, 1}, Case{8, 8}}) {
        SCOPED_TRACE("border " + std::to_string(c.border) + ", align " + std::to_string(c.align));
        AtlasPacker packer(c.border, c.align);
        struct Block {
            int page, x0, y0, x1, y1;
        };
        std::vector<Block> blocks;
        for (int i = 0; i < 300; ++i) {
            int w = 1 + (i * 37) % 200, h = 1 + (i * 53) % 150;
            auto spot = packer.place(w, h);
            ASSERT_TRUE(spot);
            Block b{spot->page, spot->x - c.border, spot->y - c.border, spot->x - c.border + spot->blockWidth,
                    spot->y - c.border + spot->blockHeight};
            EXPECT_GE(b.x0, 0);
            EXPECT_GE(b.y0, 0);
            EXPECT_LE(b.x1, AtlasPacker::kPageSize);
            EXPECT_LE(b.y1, AtlasPacker::kPageSize);
            EXPECT_GE(spot->blockWidth, w + 2 * c.border);
            EXPECT_GE(spot->blockHeight, h + 2 * c.border);
            for (int v : {b.x0, b.y0, b.x1, b.y1}) EXPECT_EQ(v % c.align, 0);
            for (const Block& o : blocks) {
                bool overlap = o.page == b.page && b.x0 < o.x1 && o.x0 < b.x1 && b.y0 < o.y1 && o.y0 < b.y1;
                EXPECT_FALSE(overlap) << "picture " << i;
            }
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

}  // namespace
