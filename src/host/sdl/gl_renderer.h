// Draws a World into the current OpenGL framebuffer: the draw list executed with one small
// shader, textures uploaded once per Texture and kept while the asset lives. Pictures share atlas
// pages (texture_atlas.h) and are filtered bilinearly, so that runs of quads on different
// pictures are one draw call; a picture gets a texture of its own, with mipmaps, only where it
// is drawn at less than half its size (or repeated), and opaque pictures are drawn without
// blending. Texts come from their own pages (ttf_text_images.h), so a row of texts is one draw
// call too. The rows of a quad that a wide opaque quad drawn later covers are left out (the
// background behind the counter). Works on a GL 2.1 (or later compatibility) context and on
// GLES 2. Create, use and destroy it with the same context current.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/sdl/draw_list.h"
#include "host/sdl/texture_atlas.h"
#include "host/sdl/ttf_text_images.h"

namespace host {

class GlRenderer {
public:
    explicit GlRenderer(std::string contentDir);  // throws std::runtime_error if GL is unusable
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Clears to the camera's background and draws the scene on a width x height target.
    void draw(const World& world, int width, int height);
    // The same for a window, but only when the picture differs from the one drawn last (or
    // after invalidate()): returns whether it drew, i.e. whether there is a frame to present.
    // A still scene (the menus) then costs no drawing and no swap.
    bool drawIfChanged(const World& world, int width, int height);
    // The window's picture was lost or resized: the next drawIfChanged draws.
    void invalidate();
    // Draw calls the last drawn frame took (one per run of quads on the same picture).
    int lastDrawCalls() const { return lastDrawCalls_; }

private:
    struct Uploaded {
        std::weak_ptr<Texture> asset;  // the pointer key may be reused once the asset is gone
        unsigned id = 0;
        bool opaque = false;  // every pixel fully covers what is behind it
    };
    // Where an item's picture comes from: a texture and the part of it that holds the picture.
    struct Source {
        unsigned id = 0;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        bool opaque = false;
    };
    struct Placed {
        std::weak_ptr<Texture> asset;
        Source source;
    };
    Source sourceFor(const DrawItem& item, int width, int height);
    // How a texture of a picture's own is sampled: bilinear without mipmaps; trilinear (a blend
    // of the two nearest mipmap levels: repeated pictures, drawn at any size); or bilinear in
    // the one nearest level (a large picture drawn under half its size: the two backgrounds of
    // a small window, where a second level per pixel is most of the frame's sampling cost and
    // the blend would hardly show).
    enum class Filter { bilinear, trilinear, nearestLevel };
    // A texture of the picture's own, with its mipmap chain or without.
    Source ownTexture(const TextureRef& texture, Filter filter);
    // Pages of pictures drawn at half their size or more (bilinear, no mipmaps), and of those
    // drawn smaller (with mipmaps; borders wide enough for the levels down to an eighth).
    struct Atlas {
        AtlasPacker packer;
        bool mipmapped;
        std::vector<unsigned> pages;  // textures
        std::map<const Texture*, Placed> placed;
    };
    // The picture's place in an atlas page; none for a picture too large to share a page.
    std::optional<Source> placeInAtlas(Atlas& atlas, const TextureRef& texture);
    unsigned newPage(bool mipmapped);
    void addStatusNotice(const World& world, int width, int height, DrawList& list);
    static constexpr int kNoticePixels = 20, kNoticeMargin = 6;
    void execute(const DrawList& list, int width, int height);
    void hideCovered(const DrawList& list);  // fills trimmed_
    void dropTexturesOfGoneAssets();

    TtfTextImages text_;
    unsigned program_ = 0, buffer_ = 0, white_ = 0;
    int positionAt_ = -1, uvAt_ = -1, tintAt_ = -1, samplerAt_ = -1;
    std::map<std::pair<const Texture*, Filter>, Uploaded> textures_;  // by picture and filter
    Atlas plain_{AtlasPacker(2, 1), false, {}, {}};
    Atlas mipmapped_{AtlasPacker(8, 8), true, {}, {}};
    long frames_ = 0;
    bool anySizeTextures_ = true;  // false on WebGL 1: other sizes are resampled to powers of two
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Run {
        unsigned texture;
        bool repeat;
        bool blend;  // off for opaque pictures: nothing behind them shows
        int first, count;  // vertices
    };
    std::vector<Vertex> vertices_;  // this frame's quads, kept to reuse the storage
    std::vector<Run> runs_;
    std::vector<Source> sources_;  // this frame's, by item
    std::vector<std::optional<std::array<DrawVertex, 4>>> trimmed_;  // corners cut to what shows, by item
    int lastDrawCalls_ = 0;
    struct Shown;
    std::unique_ptr<Shown> shown_;  // what the window shows: the last list drawIfChanged drew
};

}  // namespace host
