#include "host/sdl/ttf_text_images.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "host/sdl/gl.h"
#include "host/log.h"
#include "host/utf8.h"

namespace host {

namespace {

const char* const kFallbackFonts[] = {"fonts/DejaVuSans.ttf", "fonts/DroidSansFallbackFull.ttf"};

// Straight alpha to premultiplied, so that filtering never darkens the glyph edges.
std::vector<std::uint8_t> premultipliedRgba(SDL_Surface* s) {
    std::vector<std::uint8_t> out(std::size_t(s->w) * std::size_t(s->h) * 4);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const std::uint8_t* px = row + x * 4;
            std::uint8_t* o = &out[(std::size_t(y) * std::size_t(s->w) + std::size_t(x)) * 4];
            unsigned a = px[3];
            for (int c = 0; c < 3; ++c) o[c] = std::uint8_t(px[c] * a / 255);
            o[3] = std::uint8_t(a);
        }
    }
    return out;
}

SDL_Surface* newRgbaSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

// Copies src onto dst at (x, y), replacing pixels: the runs of a line never overlap.
void place(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_Rect at{x, y, src->w, src->h};
    SDL_BlitSurface(src, nullptr, dst, &at);
}

// The build cuts the fonts of its own content folder to the characters that folder's texts use
// (tools/fonts/subset_fonts.py); text from that folder is drawn with those, which is what the
// browser build packages. Another content folder's fonts are used whole.
std::string cutFontsFolder(const std::string& contentDir) {
#ifdef STACKSERVE_CUT_FONTS_DIR
    std::error_code e;
    if (std::filesystem::is_directory(STACKSERVE_CUT_FONTS_DIR, e) &&
        std::filesystem::equivalent(contentDir, STACKSERVE_CUT_FONTS_OF, e))
        return STACKSERVE_CUT_FONTS_DIR;
#else
    (void)contentDir;
#endif
    return {};
}

constexpr int kPage = FreeingAtlasPacker::kPageSize;

// A w x h texture, bilinear without mipmaps; `pixels` premultiplied RGBA, or null for a text page
// (every picture's block is written before it is drawn).
GLuint newTexture(int w, int h, const std::uint8_t* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return id;
}

}  // namespace

TtfTextImages::TtfTextImages(std::string contentDir)
    : contentDir_(std::move(contentDir)), cutFonts_(cutFontsFolder(contentDir_)) {
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) log::warning(std::string("text cannot be drawn: ") + TTF_GetError());
}

TtfTextImages::~TtfTextImages() {
    for (auto& [key, entry] : images_) drop(entry);
    for (unsigned page : pages_) {
        GLuint id = page;
        glDeleteTextures(1, &id);
    }
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

std::string TtfTextImages::resolve(const std::string& path) const {
    if (std::filesystem::path(path).is_absolute() || contentDir_.empty()) return path;
    if (!cutFonts_.empty() && path.starts_with("fonts/")) {
        std::string cut = cutFonts_ + path.substr(5);
        if (std::filesystem::exists(cut)) return cut;
    }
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

std::vector<TTF_Font*> TtfTextImages::fontsFor(const std::string& path, int pixelSize) {
    // Asked for by every measurement: the fallbacks' files are looked for once per font and size.
    auto known = fontSets_.find({path, pixelSize});
    if (known != fontSets_.end()) return known->second;
    std::vector<TTF_Font*>& fonts = fontSets_[{path, pixelSize}];
    if (TTF_Font* own = fontAt(path, pixelSize)) fonts.push_back(own);
    for (const char* fallback : kFallbackFonts) {
        if (path == fallback || !std::filesystem::exists(resolve(fallback))) continue;
        if (TTF_Font* f = fontAt(fallback, pixelSize)) fonts.push_back(f);
    }
    return fonts;
}

// The characters of a line in runs, each in the first font that has all of its characters.
std::vector<TtfTextImages::Run> TtfTextImages::runsOf(const std::u32string& line, const std::vector<_TTF_Font*>& fonts) {
    std::vector<Run> runs;
    for (char32_t c : line) {
        TTF_Font* chosen = fonts.front();
        for (TTF_Font* f : fonts)
            if (TTF_GlyphIsProvided32(f, Uint32(c))) {
                chosen = f;
                break;
            }
        if (runs.empty() || runs.back().font != chosen) runs.push_back({chosen, {}});
        runs.back().text.push_back(c);
    }
    return runs;
}

// The pixels of a line from the highest ascent to the lowest descent of its runs' fonts.
int TtfTextImages::heightOf(const std::vector<Run>& runs, _TTF_Font* own) {
    int ascent = TTF_FontAscent(own), descent = TTF_FontDescent(own);
    for (const Run& r : runs) {
        ascent = std::max(ascent, TTF_FontAscent(r.font));
        descent = std::min(descent, TTF_FontDescent(r.font));
    }
    return ascent - descent;
}

// One line as runs of characters set on a common baseline.
SDL_Surface* TtfTextImages::renderLine(const std::u32string& line, const std::vector<TTF_Font*>& fonts) {
    std::vector<Run> runs = runsOf(line, fonts);
    int ascent = TTF_FontAscent(fonts.front());
    for (const Run& r : runs) ascent = std::max(ascent, TTF_FontAscent(r.font));
    std::vector<SDL_Surface*> pieces;
    int width = 0;
    for (const Run& r : runs) {
        SDL_Surface* raw = TTF_RenderUTF8_Blended(r.font, utf8::encode(r.text).c_str(), SDL_Color{255, 255, 255, 255});
        SDL_Surface* piece = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        pieces.push_back(piece);
        if (piece) width += piece->w;
    }
    SDL_Surface* out = newRgbaSurface(width, heightOf(runs, fonts.front()));
    int x = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!pieces[i]) continue;
        if (out) place(pieces[i], out, x, ascent - TTF_FontAscent(runs[i].font));
        x += pieces[i]->w;
        SDL_FreeSurface(pieces[i]);
    }
    return out;
}

SDL_Surface* TtfTextImages::renderBlock(const std::string& text, const std::vector<TTF_Font*>& fonts, TextAnchor anchor,
                                        int& lineHeight) {
    std::vector<SDL_Surface*> lines;
    std::u32string all = utf8::decode(text), current;
    // The text's own font sets the line, whichever fonts lend it characters.
    lineHeight = std::max(1, TTF_FontLineSkip(fonts.front()));
    for (std::size_t i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all[i] == U'\n') {
            lines.push_back(current.empty() ? nullptr : renderLine(current, fonts));
            current.clear();
        } else if (all[i] != U'\r') {
            current.push_back(all[i]);
        }
    }
    int width = 0;
    for (SDL_Surface* l : lines)
        if (l) width = std::max(width, l->w);
    int height = lineHeight * int(lines.size() - 1) + (lines.back() ? lines.back()->h : lineHeight);
    SDL_Surface* out = newRgbaSurface(width, height);
    int column = int(anchor) % 3;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        int x = column == 0 ? 0 : column == 1 ? (width - lines[i]->w) / 2 : width - lines[i]->w;
        if (out) place(lines[i], out, x, int(i) * lineHeight);
        SDL_FreeSurface(lines[i]);
    }
    return out;
}

// As renderBlock() would draw it, without drawing: the width of each run as SDL_ttf sets it.
TextSize TtfTextImages::measure(const Font& font, int pixelSize, const std::string& text) {
    if (!ttfStarted_ || text.empty()) return {};
    std::vector<TTF_Font*> fonts = fontsFor(font.path, pixelSize);
    if (fonts.empty()) return {};
    TextSize size;
    size.lineHeight = std::max(1, TTF_FontLineSkip(fonts.front()));
    std::u32string all = utf8::decode(text);
    int lines = 0, last = 0;
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = std::min(all.find(U'\n', start), all.size());
        std::u32string line = all.substr(start, end - start);
        std::erase(line, U'\r');
        std::vector<Run> runs = runsOf(line, fonts);
        int width = 0;
        for (const Run& r : runs) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(r.font, utf8::encode(r.text).c_str(), &w, &h) == 0) width += w;
        }
        size.width = std::max(size.width, width);
        last = line.empty() ? size.lineHeight : heightOf(runs, fonts.front());
        ++lines;
        start = end + 1;
    }
    size.height = size.lineHeight * (lines - 1) + last;
    return size;
}

const TextImage* TtfTextImages::imageFor(const Font& font, int pixelSize, const std::string& text, TextAnchor anchor) {
    if (!ttfStarted_ || text.empty()) return nullptr;
    auto key = std::make_tuple(font.path, pixelSize, text, int(anchor) % 3);
    auto it = images_.find(key);
    if (it != images_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.image;
    }
    std::vector<TTF_Font*> fonts = fontsFor(font.path, pixelSize);
    if (fonts.empty()) return nullptr;
    int lineHeight = 1;
    SDL_Surface* block = renderBlock(text, fonts, anchor, lineHeight);
    if (!block) return nullptr;
    std::vector<std::uint8_t> pixels = premultipliedRgba(block);

    Entry entry;
    entry.image.width = block->w;
    entry.image.height = block->h;
    entry.image.lineHeight = std::max(1, lineHeight);
    entry.lastUsed = frame_;
    SDL_FreeSurface(block);
    store(entry, pixels);
    bytes_ += bytesOf(entry);
    return &images_.emplace(key, entry).first->second.image;
}

void TtfTextImages::store(Entry& entry, const std::vector<std::uint8_t>& premultiplied) {
    TextImage& image = entry.image;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    entry.spot = packer_.place(image.width, image.height);
    if (entry.spot) {
        const AtlasPacker::Spot& spot = *entry.spot;
        while (int(pages_.size()) <= spot.page) pages_.push_back(newTexture(kPage, kPage, nullptr));
        const int border = packer_.border();
        std::vector<std::uint8_t> block = withBorder(premultiplied.data(), image.width, image.height, border,
                                                     spot.blockWidth, spot.blockHeight);
        glBindTexture(GL_TEXTURE_2D, pages_[std::size_t(spot.page)]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, spot.x - border, spot.y - border, spot.blockWidth, spot.blockHeight, GL_RGBA,
                        GL_UNSIGNED_BYTE, block.data());
        image.handle = pages_[std::size_t(spot.page)];
        image.u0 = float(spot.x) / kPage;
        image.v0 = float(spot.y) / kPage;
        image.u1 = float(spot.x + image.width) / kPage;
        image.v1 = float(spot.y + image.height) / kPage;
        return;
    }
    image.handle = newTexture(image.width, image.height, premultiplied.data());
    image.u0 = image.v0 = 0;
    image.u1 = image.v1 = 1;
}

void TtfTextImages::endFrame(int keepFrames) {
    ++frame_;
    std::erase_if(images_, [&](auto& kept) { return frame_ - kept.second.lastUsed > keepFrames && drop(kept.second); });
    if (bytes_ <= kMaxBytes) return;
    // Many new texts in a short time (a counter running fast): let the least recently used go
    // first, down to the limit, keeping those of the frame just drawn.
    std::vector<decltype(images_)::iterator> byAge;
    for (auto it = images_.begin(); it != images_.end(); ++it) byAge.push_back(it);
    std::sort(byAge.begin(), byAge.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : byAge) {
        if (bytes_ <= kMaxBytes || it->second.lastUsed >= frame_ - 1) break;
        drop(it->second);
        images_.erase(it);
    }
}

std::size_t TtfTextImages::bytesOf(const Entry& entry) { return std::size_t(entry.image.width) * std::size_t(entry.image.height) * 4; }

bool TtfTextImages::drop(const Entry& entry) {
    if (entry.spot) {
        packer_.free(*entry.spot);  // what lies there now is never sampled; the next picture covers it
    } else {
        GLuint id = GLuint(entry.image.handle);
        glDeleteTextures(1, &id);
    }
    bytes_ -= bytesOf(entry);
    return true;
}

}  // namespace host
