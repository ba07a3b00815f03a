/*
 * Draws strings as white text into OpenGL textures and keeps them, so that a text shown again
 * costs only a lookup. imageFor() checks the image map first, and on a miss takes a font from
 * fontAt(), renders, premultiplies and uploads. The frame counter ties it to endFrame(), which
 * deletes images left unused too long, so a returned pointer must not be relied on past that call.
 * Uploading and deleting textures need the GL context current, in the destructor too.
 */
#include "host/desktop/ttf_text_images.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <vector>

#include "host/desktop/gl.h"
#include "host/log.h"

namespace host {

TtfTextImages::TtfTextImages(std::string contentDir) : contentDir_(std::move(contentDir)) {
    // TTF_Init counts its calls, so the destructor calls TTF_Quit only when this one succeeded.
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) log::warning(std::string("text cannot be drawn: ") + TTF_GetError());
}

TtfTextImages::~TtfTextImages() {
    for (auto& [key, entry] : images_) {
        GLuint id = GLuint(entry.image.handle);
        glDeleteTextures(1, &id);
    }
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

std::string TtfTextImages::resolve(const std::string& path) const {
    if (std::filesystem::path(path).is_absolute() || contentDir_.empty()) return path;
    return contentDir_ + "/" + path;
}

TTF_Font* TtfTextImages::fontAt(const std::string& path, int pixelSize) {
    auto key = std::make_pair(path, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(resolve(path).c_str(), pixelSize);
    if (!font) log::warning("cannot open font \"" + path + "\": " + TTF_GetError());
    fonts_[key] = font;  // a failure is remembered too, so it is reported once
    return font;
}

namespace {
// The remainder by 3 picks the alignment: anchor 4 gives 1, centre, and anchor 5 gives 2, right.
// The cache key holds this result, so anchors with the same remainder share one image.
int wrappedAlign(TextAnchor anchor) {
    switch (int(anchor) % 3) {
        case 0: return TTF_WRAPPED_ALIGN_LEFT;
        case 1: return TTF_WRAPPED_ALIGN_CENTER;
        default: return TTF_WRAPPED_ALIGN_RIGHT;
    }
}

// Straight alpha to premultiplied, so that filtering never darkens the glyph edges.
std::vector<std::uint8_t> premultipliedRgba(SDL_Surface* s) {
    std::vector<std::uint8_t> out(std::size_t(s->w) * std::size_t(s->h) * 4);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes; the output has no
        // padding.
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const std::uint8_t* px = row + x * 4;
            std::uint8_t* o = &out[(std::size_t(y) * std::size_t(s->w) + std::size_t(x)) * 4];
            unsigned a = px[3];
            // Colour 200 at alpha 128 becomes 200 * 128 / 255 = 100, rounded down.
            for (int c = 0; c < 3; ++c) o[c] = std::uint8_t(px[c] * a / 255);
            o[3] = std::uint8_t(a);
        }
    }
    return out;
}
}  // namespace

const TextImage* TtfTextImages::imageFor(const Font& font, int pixelSize, const std::string& text, TextAnchor anchor) {
    if (!ttfStarted_ || text.empty()) return nullptr;
    auto key = std::make_tuple(font.path, pixelSize, text, wrappedAlign(anchor));
    auto it = images_.find(key);
    if (it != images_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.image;
    }
    TTF_Font* f = fontAt(font.path, pixelSize);
    if (!f) return nullptr;
    // The alignment is stored in the font, which every anchor shares, so it is set again before
    // each rendering.
    TTF_SetFontWrappedAlign(f, wrappedAlign(anchor));
    SDL_Surface* raw = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!raw) return nullptr;
    // RGBA32 means bytes in the order R, G, B, A on any machine, as the premultiplying and the
    // upload expect.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return nullptr;
    std::vector<std::uint8_t> pixels = premultipliedRgba(rgba);

    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The default minifying filter needs mipmaps, and none are made here; without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    Entry entry;
    entry.image = {std::uintptr_t(id), rgba->w, rgba->h, std::max(1, TTF_FontLineSkip(f))};
    entry.lastUsed = frame_;
    SDL_FreeSurface(rgba);
    return &images_.emplace(key, entry).first->second.image;
}

void TtfTextImages::endFrame(int keepFrames) {
    ++frame_;
    for (auto it = images_.begin(); it != images_.end();) {
        // With keepFrames 2, an image last used in frame 10 survives while the counter is at 12
        // and goes at 13.
        if (frame_ - it->second.lastUsed > keepFrames) {
            GLuint id = GLuint(it->second.image.handle);
            glDeleteTextures(1, &id);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace host
