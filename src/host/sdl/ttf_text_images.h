// Text meshes rasterised with SDL_ttf into GL textures, white so that the renderer can tint
// and fade them without rasterising again. A character the text's font lacks is taken from the
// bundled fonts (fonts/DejaVuSans.ttf, then fonts/DroidSansFallbackFull.ttf), as an engine's
// font fallback would. Pictures not used for a while are let go, since clocks and floating
// amounts make new texts all the time. The pictures share text pages of their own (a freed
// picture's place is used again), so that the texts of a frame are drawn with few draw calls; a
// picture too large for a page, or one that finds every page full, gets a texture of its own.
// Needs a current GL context.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/sdl/draw_list.h"
#include "host/sdl/texture_atlas.h"

struct _TTF_Font;
struct SDL_Surface;

namespace host {

class TtfTextImages : public TextImages {
public:
    explicit TtfTextImages(std::string contentDir);
    ~TtfTextImages() override;
    TtfTextImages(const TtfTextImages&) = delete;
    TtfTextImages& operator=(const TtfTextImages&) = delete;

    const TextImage* imageFor(const Font& font, int pixelSize, const std::string& text, TextAnchor anchor) override;
    // Needs no GL context: measuring alone may do without one.
    TextSize measure(const Font& font, int pixelSize, const std::string& text) override;
    // Frees the pictures not asked for during the last `keepFrames` calls of endFrame(), and
    // the least recently used beyond kMaxBytes of pictures.
    void endFrame(int keepFrames = 90);
    static constexpr std::size_t kMaxBytes = std::size_t(32) << 20;
    std::size_t bytes() const { return bytes_; }

private:
    struct Run {
        _TTF_Font* font;
        std::u32string text;
    };
    static std::vector<Run> runsOf(const std::u32string& line, const std::vector<_TTF_Font*>& fonts);
    static int heightOf(const std::vector<Run>& runs, _TTF_Font* own);
    struct Entry {
        TextImage image;
        long lastUsed = 0;
        std::optional<AtlasPacker::Spot> spot;  // its place in a text page; none: a texture of its own
    };
    static std::size_t bytesOf(const Entry& entry);
    bool drop(const Entry& entry);  // frees the picture's place or texture; true, for erase_if
    // Puts the picture in a text page, or in a texture of its own: sets image.handle and its UVs.
    void store(Entry& entry, const std::vector<std::uint8_t>& premultiplied);
    _TTF_Font* fontAt(const std::string& path, int pixelSize);
    std::string resolve(const std::string& path) const;
    // The fonts to try for each character, the text's own first.
    std::vector<_TTF_Font*> fontsFor(const std::string& path, int pixelSize);
    SDL_Surface* renderLine(const std::u32string& line, const std::vector<_TTF_Font*>& fonts);
    SDL_Surface* renderBlock(const std::string& text, const std::vector<_TTF_Font*>& fonts, TextAnchor anchor,
                             int& lineHeight);

    std::string contentDir_;
    std::string cutFonts_;  // the build's cut fonts for this content folder, or empty
    long frame_ = 0;
    std::size_t bytes_ = 0;
    bool ttfStarted_ = false;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, std::vector<_TTF_Font*>> fontSets_;  // what fontsFor() gave
    std::map<std::tuple<std::string, int, std::string, int>, Entry> images_;
    // A border of 2 repeated edge pixels, as the picture pages have: texts are drawn near their
    // own size, so filtering at an edge reads that border and nothing of a neighbour.
    FreeingAtlasPacker packer_{2, 4};
    std::vector<unsigned> pages_;  // textures
};

}  // namespace host
