/*
 * Turns a finished draw list into OpenGL calls, using one shader program, one vertex buffer and as
 * few texture switches as the drawing order allows. For a frame, the list is built and the status
 * notice appended; then each item is given a source, which is a texture id with a rectangle inside
 * it, taken from a shared atlas page, a texture of its own, a text picture or a single white
 * pixel. Rows hidden behind later opaque quads are cut away, and neighbouring quads on the same
 * texture are joined into one draw call. The steps share per-frame arrays indexed like the list,
 * so sources must be chosen before covers are looked for, and both before vertices are written.
 * Textures are cached by asset address and checked against a weak reference, and those of gone
 * assets are dropped now and then. A GL context must be current from construction to destruction.
 */
#include "host/sdl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "host/sdl/gl.h"

namespace host {
namespace {

// The tint comes with each vertex, so that one buffer holds the whole frame.
const char* kVertexShader = R"(
attribute vec2 position;
attribute vec2 uv;
attribute vec4 tint;
varying vec2 vUv;
varying vec4 vTint;
void main() {
    vUv = uv;
    vTint = tint;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

// Textures hold premultiplied alpha; the tint is premultiplied here.
const char* kFragmentShader = R"(
uniform sampler2D picture;
varying vec2 vUv;
varying vec4 vTint;
void main() {
    gl_FragColor = texture2D(picture, vUv) * vec4(vTint.rgb * vTint.a, vTint.a);
}
)";

// The version directive has to come before everything else in a shader, so it is put in front of
// the source here. GLES has no default float precision in fragment shaders, hence the extra line
// there; desktop GLSL 1.20 gets none.
std::string shaderHeader() {
    const char* language = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    if (language && std::strstr(language, "OpenGL ES")) return "#version 100\nprecision mediump float;\n";
    return "#version 120\n";
}

// The caller owns the returned shader. On failure the shader is deleted first and the driver's
// log, up to 1023 characters, goes into the exception.
GLuint compile(GLenum kind, const char* source) {
    std::string text = shaderHeader() + source;
    const char* parts[] = {text.c_str()};
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("the scene shader does not compile: ") + info);
    }
    return shader;
}

// The division truncates: a channel of 200 at alpha 128 becomes 25600 / 255 = 100. At alpha 255
// values stay exact, and at alpha 0 the colour vanishes, so filtering and mipmaps never bleed the
// hidden colour of transparent pixels.
std::vector<std::uint8_t> premultiplied(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out(rgba.size());
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        for (int c = 0; c < 3; ++c) out[i + c] = std::uint8_t(rgba[i + c] * a / 255);
        out[i + 3] = std::uint8_t(a);
    }
    return out;
}

// Looks at the alpha bytes alone, which do not change with premultiplying. The answer decides
// whether blending can be off and whether the quad may hide others, so a single alpha of 254 is
// enough for false.
bool isOpaque(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

// A power of two has one bit set, so clearing its lowest bit leaves nothing: 8 & 7 is 0, while 6 &
// 5 is 4.
bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
// Rounds up and keeps a size that already fits: 300 gives 512, 256 stays 256.
int nextPowerOfTwo(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

// Whether textures of any size may have mipmaps and repeat: desktop GL 2.1 and GLES 3 (WebGL 2)
// say yes, GLES 2 (WebGL 1) only with its NPOT extension.
bool anySizeTextures() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // A missing version string counts as desktop GL, the same choice shaderHeader() makes.
    if (!version || !std::strstr(version, "OpenGL ES")) return true;
    if (std::strstr(version, "OpenGL ES 3")) return true;
    return extensions && std::strstr(extensions, "GL_OES_texture_npot");
}

// Bilinear resampling to w x h; texture coordinates are 0..1, so the picture maps the same.
std::vector<std::uint8_t> resampled(const std::vector<std::uint8_t>& px, int sw, int sh, int w, int h) {
    std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        // Pixel centres are matched, not corners, hence the two halves. Going from 3 to 4 rows,
        // row 1 reads from 1.5 * 3 / 4 - 0.5 = 0.625, a blend of rows 0 and 1; row 0 would read
        // from -0.125 and is clamped to 0.
        float fy = std::max(0.0f, (float(y) + 0.5f) * float(sh) / float(h) - 0.5f);
        int y0 = std::min(int(fy), sh - 1), y1 = std::min(y0 + 1, sh - 1);
        float ty = fy - float(y0);
        for (int x = 0; x < w; ++x) {
            float fx = std::max(0.0f, (float(x) + 0.5f) * float(sw) / float(w) - 0.5f);
            int x0 = std::min(int(fx), sw - 1), x1 = std::min(x0 + 1, sw - 1);
            float tx = fx - float(x0);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int xx, int yy) { return float(px[(std::size_t(yy) * std::size_t(sw) + std::size_t(xx)) * 4 + std::size_t(c)]); };
                float top = at(x0, y0) * (1 - tx) + at(x1, y0) * tx;
                float bottom = at(x0, y1) * (1 - tx) + at(x1, y1) * tx;
                // The cast truncates, so the added 0.5 rounds to the nearest value.
                out[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(c)] = std::uint8_t(top * (1 - ty) + bottom * ty + 0.5f);
            }
        }
    }
    return out;
}

// Two quads show the same pixels when they have the same corners, colour and picture.
bool samePicture(const DrawItem& a, const DrawItem& b) {
    // Exact float comparison is wanted here: a scene at rest yields the same numbers again, and a
    // needless redraw costs less than a missed change.
    auto sameVertex = [](const DrawVertex& p, const DrawVertex& q) { return p.x == q.x && p.y == q.y && p.u == q.u && p.v == q.v; };
    for (std::size_t i = 0; i < 4; ++i)
        if (!sameVertex(a.corners[i], b.corners[i])) return false;
    auto sameText = [](const TextImage* p, const TextImage* q) {
        return p == q && (!p || (p->handle == q->handle && p->width == q->width && p->height == q->height));
    };
    return a.tint.r == b.tint.r && a.tint.g == b.tint.g && a.tint.b == b.tint.b && a.tint.a == b.tint.a &&
           a.texture == b.texture && a.repeat == b.repeat && sameText(a.textImage, b.textImage);
}

// The next smaller mipmap level: each pixel the mean of the (up to) 2 x 2 pixels it covers. Built
// here rather than by glGenerateMipmap, which on a software GL compiles a blit program of its own
// at the first texture and made up most of the start.
std::vector<std::uint8_t> halved(const std::vector<std::uint8_t>& pixels, int width, int height, int& outWidth,
                                 int& outHeight) {
    // An edge of 1 stays 1 while the other goes on shrinking, as GL expects of a mipmap chain: 8 x
    // 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
    outWidth = std::max(1, width / 2);
    outHeight = std::max(1, height / 2);
    std::vector<std::uint8_t> out(std::size_t(outWidth) * std::size_t(outHeight) * 4);
    for (int y = 0; y < outHeight; ++y) {
        // The clamp matters when the source is one pixel high: both rows are then row 0, which
        // counts twice, so the sum can still be divided by 4. The 2 added to that sum rounds the
        // mean to nearest.
        int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < outWidth; ++x) {
            int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            auto at = [&](int px, int py, int c) { return unsigned(pixels[(std::size_t(py) * std::size_t(width) + std::size_t(px)) * 4 + std::size_t(c)]); };
            for (int c = 0; c < 4; ++c)
                out[(std::size_t(y) * std::size_t(outWidth) + std::size_t(x)) * 4 + std::size_t(c)] =
                    std::uint8_t((at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
        }
    }
    return out;
}

// Uploads the picture and every mipmap level down to 1 x 1.
void uploadWithMipmaps(std::vector<std::uint8_t> pixels, int width, int height) {
    // Works on the texture bound at the time. The chain must reach 1 x 1, since GL treats a
    // texture with missing levels as incomplete under a mipmap filter.
    for (int level = 0;; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (width == 1 && height == 1) break;
        int w = 0, h = 0;
        pixels = halved(pixels, width, height, w, h);
        width = w;
        height = h;
    }
}

}  // namespace

// What drawIfChanged() last put on the target, kept to compare the next frame with. The target
// size belongs to it because the corners are in device coordinates and can stay equal while the
// pixel size changes.
struct GlRenderer::Shown {
    DrawList list;
    int width = 0, height = 0;
    bool same(const DrawList& other, int w, int h) const {
        if (w != width || h != height || other.items.size() != list.items.size()) return false;
        // Background alpha is left out of the comparison because execute() clears with alpha 1
        // whatever the list says.
        const Color &a = list.background, &b = other.background;
        if (a.r != b.r || a.g != b.g || a.b != b.b) return false;
        for (std::size_t i = 0; i < list.items.size(); ++i)
            if (!samePicture(list.items[i], other.items[i])) return false;
        return true;
    }
};

GlRenderer::GlRenderer(std::string contentDir) : text_(std::move(contentDir)) {
    // glGetString returns null when no context is current, which gives a clear error before the
    // other GL calls are made.
    if (!glGetString(GL_VERSION)) throw std::runtime_error("no current OpenGL context");
    anySizeTextures_ = anySizeTextures();
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // A deleted shader that is still attached lives on until its program is deleted, so nothing
    // more has to be remembered for the destructor.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("the scene shader does not link");
    // Locations are settled by linking, so they can only be asked for after it.
    positionAt_ = glGetAttribLocation(program_, "position");
    uvAt_ = glGetAttribLocation(program_, "uv");
    tintAt_ = glGetAttribLocation(program_, "tint");
    samplerAt_ = glGetUniformLocation(program_, "picture");

    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    buffer_ = buffer;

    // Plain-colour quads sample this pixel: white times the tint is the tint, so they need no
    // second shader and can share draw calls with each other.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter needs mipmaps, and this texture has only level 0; without this
    // line it would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    white_ = id;
}

// Deletes GL objects by name, so the context they were made in must still be current.
GlRenderer::~GlRenderer() {
    for (auto& [key, t] : textures_) {
        GLuint id = t.id;
        glDeleteTextures(1, &id);
    }
    for (Atlas* atlas : {&plain_, &mipmapped_})
        for (unsigned page : atlas->pages) {
            GLuint id = page;
            glDeleteTextures(1, &id);
        }
    GLuint white = white_, buffer = buffer_;
    glDeleteTextures(1, &white);
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(program_);
}

// Gives the picture a texture to itself, one per filter, so the same asset may be held more than
// once. An absent or empty picture, or one with too few pixel bytes, falls back to the white
// pixel. The returned rectangle is the full 0 to 1, which lets repeating coordinates pass through
// unchanged.
GlRenderer::Source GlRenderer::ownTexture(const TextureRef& texture, Filter filter) {
    if (!texture || texture->width <= 0 || texture->height <= 0) return {white_, 0, 0, 1, 1, true};
    auto key = std::make_pair(static_cast<const Texture*>(texture.get()), filter);
    const bool mipmapped = filter != Filter::bilinear;
    auto it = textures_.find(key);
    // The address alone proves nothing, as a new asset can be allocated where a gone one was. The
    // weak reference has to lead back to this very asset for the entry to count.
    if (it != textures_.end() && it->second.asset.lock() == texture) return {it->second.id, 0, 0, 1, 1, it->second.opaque};
    const std::vector<std::uint8_t>& rgba = texture->pixels();
    if (rgba.size() < std::size_t(texture->width) * std::size_t(texture->height) * 4) return {white_, 0, 0, 1, 1, true};
    if (it != textures_.end()) {
        GLuint stale = it->second.id;
        glDeleteTextures(1, &stale);
        textures_.erase(it);
    }
    std::vector<std::uint8_t> pixels = premultiplied(rgba);
    bool opaque = isOpaque(rgba);
    int width = texture->width, height = texture->height;
    if (mipmapped && !anySizeTextures_ && !(isPowerOfTwo(width) && isPowerOfTwo(height))) {
        // WebGL 1 mipmaps and repeats only power-of-two textures.
        pixels = resampled(pixels, width, height, nextPowerOfTwo(width), nextPowerOfTwo(height));
        // Changed only after the resampling above, which needs the old size to read the pixels.
        width = nextPowerOfTwo(width);
        height = nextPowerOfTwo(height);
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mipmapped) {
        uploadWithMipmaps(std::move(pixels), width, height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        filter == Filter::trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    textures_[key] = {texture, id, opaque};
    // Comes after the last use of rgba, which may refer to the texture's own storage.
    texture->releasePixels();
    return {id, 0, 0, 1, 1, opaque};
}

// Creates one square atlas page, with the whole mipmap chain allocated up front if wanted, because
// placeInAtlas() later writes into levels that must already exist.
unsigned GlRenderer::newPage(bool mipmapped) {
    constexpr int kPage = AtlasPacker::kPageSize;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // A page starts transparent, so that filtering next to a picture reads nothing. WebGL
    // gives a texture made without data zeroed; desktop GL leaves it undefined, so it gets zeros.
#ifdef __EMSCRIPTEN__
    const std::uint8_t* clear = nullptr;
#else
    std::vector<std::uint8_t> zeros(std::size_t(kPage) * kPage * 4, 0);
    const std::uint8_t* clear = zeros.data();
#endif
    // The buffer of zeros is sized for level 0 and serves every smaller level too, as each reads
    // only its beginning.
    for (int level = 0, size = kPage; size >= 1; ++level, size /= 2) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
        if (!mipmapped) break;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return id;
}

// Returns where the picture lies in the atlas, copying it in on first use. An empty result means
// the packer found no spot, and the caller then uses ownTexture(). The texture must not be null;
// sourceFor() checks that first.
std::optional<GlRenderer::Source> GlRenderer::placeInAtlas(Atlas& atlas, const TextureRef& texture) {
    auto it = atlas.placed.find(texture.get());
    if (it != atlas.placed.end() && it->second.asset.lock() == texture) return it->second.source;
    if (it != atlas.placed.end()) atlas.placed.erase(it);  // a new picture at a gone one's address
    std::optional<AtlasPacker::Spot> spot = atlas.packer.place(texture->width, texture->height);
    if (!spot) return std::nullopt;
    const std::vector<std::uint8_t>& rgba = texture->pixels();
    if (rgba.size() < std::size_t(texture->width) * std::size_t(texture->height) * 4) return Source{white_, 0, 0, 1, 1, true};
    constexpr int kPage = AtlasPacker::kPageSize;
    while (int(atlas.pages.size()) <= spot->page) atlas.pages.push_back(newPage(atlas.mipmapped));
    const int w = texture->width, h = texture->height, border = atlas.packer.border();
    // The spot names the picture's own corner, while the upload starts at the corner of its
    // border: with a border of 8, a picture at x = 40 has its block at 32.
    int bw = spot->blockWidth, bh = spot->blockHeight, bx = spot->x - border, by = spot->y - border;
    // The premultiplied copy is a temporary that lives until the end of this statement, so the
    // pointer into it must not be kept.
    std::vector<std::uint8_t> block = withBorder(premultiplied(rgba).data(), w, h, border, bw, bh);
    glBindTexture(GL_TEXTURE_2D, atlas.pages[std::size_t(spot->page)]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Each level of the block in its place in that level of the page (the block halves on its
    // own down to the alignment's level; below that it may share texels with its neighbours).
    for (int level = 0, size = kPage;; ++level, size /= 2) {
        // In small levels the halved block can reach past the page, as its size never falls below
        // 1. At a level 4 texels wide, a block at 3 with width 2 is cut to 1.
        int uw = std::min(bw, size - bx), uh = std::min(bh, size - by);
        if (uw > 0 && uh > 0) {
            std::vector<std::uint8_t> rows;
            const std::uint8_t* data = block.data();
            // GL reads rows back to back, so a narrower upload needs its rows packed anew. A block
            // cut only in height needs no copy, since the surplus rows lie at the end and are not
            // read.
            if (uw != bw) {  // clipped at the page's edge: the rows that fit
                rows.resize(std::size_t(uw) * std::size_t(uh) * 4);
                for (int y = 0; y < uh; ++y)
                    std::memcpy(&rows[std::size_t(y) * std::size_t(uw) * 4], &block[std::size_t(y) * std::size_t(bw) * 4], std::size_t(uw) * 4);
                data = rows.data();
            }
            glTexSubImage2D(GL_TEXTURE_2D, level, bx, by, uw, uh, GL_RGBA, GL_UNSIGNED_BYTE, data);
        }
        if (!atlas.mipmapped || size == 1 || (bw == 1 && bh == 1)) break;
        int nw = 0, nh = 0;
        block = halved(block, bw, bh, nw, nh);
        bw = nw;
        bh = nh;
        bx /= 2;
        by /= 2;
    }
    // Texture coordinates of the picture without its border. On a page of 1024, x = 256 and a
    // width of 128 give u from 0.25 to 0.375.
    Source source{atlas.pages[std::size_t(spot->page)], float(spot->x) / kPage, float(spot->y) / kPage,
                  float(spot->x + w) / kPage, float(spot->y + h) / kPage, isOpaque(rgba)};
    atlas.placed[texture.get()] = {texture, source};
    texture->releasePixels();
    return source;
}

// Whether the item shows its picture at less than half its size along either edge, where only
// a mipmap chain keeps the picture from shimmering.
static bool drawnBelowHalfSize(const DrawItem& item, const Texture& texture, int width, int height) {
    // Device coordinates span 2 across the target, hence the halving. An edge of 0.1 on a target
    // 1280 wide is 64 pixels: with 256 texels along it, 128 < 256 holds and the edge shrinks too
    // far; with 128 texels it does not.
    auto shrinks = [&](const DrawVertex& a, const DrawVertex& b) {
        float pixels = std::hypot((b.x - a.x) * float(width) / 2, (b.y - a.y) * float(height) / 2);
        float texels = std::hypot((b.u - a.u) * float(texture.width), (b.v - a.v) * float(texture.height));
        return pixels * 2 < texels;
    };
    return shrinks(item.corners[0], item.corners[1]) || shrinks(item.corners[0], item.corners[3]);
}

// Picks by need: text brings its own texture, repeating pictures cannot live in a page, and the
// rest go to an atlas chosen by drawn size. A picture shown both large and small can therefore sit
// in both atlases. Text is never reported opaque, so it is always blended and never hides
// anything.
GlRenderer::Source GlRenderer::sourceFor(const DrawItem& item, int width, int height) {
    if (const TextImage* t = item.textImage) return {GLuint(t->handle), t->u0, t->v0, t->u1, t->v1, false};
    const TextureRef& texture = item.texture;
    if (!texture || texture->width <= 0 || texture->height <= 0) return {white_, 0, 0, 1, 1, true};
    if (item.repeat) return ownTexture(texture, Filter::trilinear);  // repeating needs a texture of its own
    bool small = drawnBelowHalfSize(item, *texture, width, height);
    if (auto placed = placeInAtlas(small ? mipmapped_ : plain_, texture)) return *placed;
    return ownTexture(texture, small ? Filter::nearestLevel : Filter::bilinear);
}

// Lookups already refuse entries of gone assets; this pass exists to give back their memory.
// Textures of their own are deleted in GL, while atlas entries only lose their record.
void GlRenderer::dropTexturesOfGoneAssets() {
    // A gone picture's place in its page is not used again: pages are never repacked.
    for (Atlas* atlas : {&plain_, &mipmapped_})
        std::erase_if(atlas->placed, [](const auto& entry) { return entry.second.asset.expired(); });
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.asset.expired()) {
            GLuint id = it->second.id;
            glDeleteTextures(1, &id);
            // Erasing invalidates the iterator, so the loop goes on from the one erase() returns.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// The world's status notice, white on a dark band along the top edge, over everything.
void GlRenderer::addStatusNotice(const World& world, int width, int height, DrawList& list) {
    std::string notice = world.statusNotice();
    if (notice.empty() || width <= 0 || height <= 0) return;
    const TextImage* image = text_.imageFor(Font{"fonts/DejaVuSans.ttf"}, kNoticePixels, notice, TextAnchor::UpperLeft);
    if (!image) return;
    // Takes pixels counted from the top left and turns them into device coordinates, where y
    // points up. On a target 200 high, top 0 and height 50 give y from 0.5 to 1.
    auto quad = [&](float left, float top, float w, float h) {
        float x0 = -1 + 2 * left / float(width), x1 = -1 + 2 * (left + w) / float(width);
        float y1 = 1 - 2 * top / float(height), y0 = 1 - 2 * (top + h) / float(height);
        DrawItem item;
        item.corners = {DrawVertex{x0, y0, 0, 1}, DrawVertex{x1, y0, 1, 1}, DrawVertex{x1, y1, 1, 0}, DrawVertex{x0, y1, 0, 0}};
        return item;
    };
    DrawItem band = quad(0, 0, float(width), float(image->height + 2 * kNoticeMargin));
    band.tint = Color{0, 0, 0, 0.7f};
    // The list is already sorted and has its bars, so appending puts the band over everything, and
    // the text after it over the band.
    list.items.push_back(band);
    DrawItem text = quad(float(kNoticeMargin), float(kNoticeMargin), float(image->width), float(image->height));
    text.textImage = image;
    text.tint = Color{1, 0.85f, 0.3f, 1};
    list.items.push_back(text);
}

void GlRenderer::draw(const World& world, int width, int height) {
    DrawList list = buildDrawList(world, width, height, &text_);
    addStatusNotice(world, width, height, list);
    execute(list, width, height);
}

// Returns whether anything was drawn. When the new list matches the last one, the target is left
// untouched, so it must still hold that picture; call invalidate() when it does not.
bool GlRenderer::drawIfChanged(const World& world, int width, int height) {
    DrawList list = buildDrawList(world, width, height, &text_);
    addStatusNotice(world, width, height, list);
    if (shown_ && shown_->same(list, width, height)) {
        // execute() ends the text frame itself, so the path that skips it has to do so here.
        text_.endFrame();
        return false;
    }
    execute(list, width, height);
    if (!shown_) shown_ = std::make_unique<Shown>();
    // Moved only now, as execute() still reads the list.
    shown_->list = std::move(list);
    shown_->width = width;
    shown_->height = height;
    return true;
}

// With nothing to compare against, the next drawIfChanged() draws in any case.
void GlRenderer::invalidate() { shown_.reset(); }

namespace {

// The rectangle an upright quad covers (device coordinates), if it is upright.
struct Upright {
    float left, bottom, right, top;
};
std::optional<Upright> uprightRect(const DrawItem& item) {
    const auto& c = item.corners;  // bottom-left, bottom-right, top-right, top-left
    // Exact comparison: a slightly turned quad is not upright and is neither cut nor used as a
    // cover. The next test also drops mirrored and empty quads, so left < right and bottom < top
    // hold for each result.
    if (c[0].y != c[1].y || c[2].y != c[3].y || c[0].x != c[3].x || c[1].x != c[2].x) return std::nullopt;
    if (!(c[0].x < c[1].x && c[0].y < c[3].y)) return std::nullopt;
    return Upright{c[0].x, c[0].y, c[1].x, c[3].y};
}

// The point a fraction t of the way from a to b, position and texture coordinates alike.
DrawVertex between(const DrawVertex& a, const DrawVertex& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

}  // namespace

// An upright quad's rows that an opaque upright quad drawn later covers across its whole width
// never show: the quad is cut to the rows that remain (texture coordinates cut alike), so that
// the background under the counter is not filtered only to be drawn over. Only wide opaque quads
// are looked at as covers (backgrounds, counters, the bars), which keeps this cheap.
void GlRenderer::hideCovered(const DrawList& list) {
    // One entry for each item, empty meaning uncut. It is filled before the early return below
    // because execute() reads it for every index.
    trimmed_.assign(list.items.size(), std::nullopt);
    struct Cover {
        std::size_t index;
        Upright rect;
    };
    std::vector<Cover> covers;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        if (!sources_[i].opaque || item.tint.a < 1) continue;
        // Device coordinates are 2 wide, so a width of 1 is half the target.
        if (auto r = uprightRect(item); r && r->right - r->left >= 1) covers.push_back({i, *r});
    }
    if (covers.empty()) return;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        std::optional<Upright> r = uprightRect(list.items[i]);
        if (!r) continue;
        float bottom = r->bottom, top = r->top;
        // Repeats because one cut can bring another cover into reach. Take a quad from -1 to 1 and
        // covers A from -0.5 to 0 and B from -1 to -0.5: the first pass skips A and lets B raise
        // the bottom to -0.5, the second lets A raise it to 0. Each change strictly narrows the
        // range to a cover's edge, so the loop ends.
        for (bool changed = true; changed && bottom < top;) {
            changed = false;
            for (const Cover& c : covers) {
                // Only a later quad is drawn on top, and it must span the full width. One that
                // lies in the middle, touching neither end of the remaining rows, cuts nothing,
                // since the rest would be two pieces.
                if (c.index <= i || c.rect.left > r->left || c.rect.right < r->right) continue;
                if (c.rect.bottom <= bottom && c.rect.top > bottom) {
                    bottom = c.rect.top;
                    changed = true;
                }
                if (c.rect.top >= top && c.rect.bottom < top) {
                    top = c.rect.bottom;
                    changed = true;
                }
            }
        }
        if (bottom == r->bottom && top == r->top) continue;
        const auto& c = list.items[i].corners;
        std::array<DrawVertex, 4> cut = c;
        if (bottom < top) {
            // Fractions of the original height: raising the bottom from -1 to -0.5 with the top at
            // 1 gives 0.25 and 1. Corners 0 to 3 form the left edge and 1 to 2 the right, so both
            // are cut at the same fractions.
            float from = (bottom - r->bottom) / (r->top - r->bottom), to = (top - r->bottom) / (r->top - r->bottom);
            cut = {between(c[0], c[3], from), between(c[1], c[2], from), between(c[1], c[2], to), between(c[0], c[3], to)};
            cut[0].y = cut[1].y = bottom;  // exactly the cover's edge, so no row falls between
            cut[2].y = cut[3].y = top;
        } else {
            // Equal heights are the sign by which execute() skips the quad.
            cut[0].y = cut[1].y = cut[2].y = cut[3].y = 0;  // nothing shows
        }
        trimmed_[i] = cut;
    }
}

// Draws the list in order onto the current target: clear, choose sources, trim, write vertices,
// then issue the runs. Depth testing is off because the order of the list alone decides what lies
// on top.
void GlRenderer::execute(const DrawList& list, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(list.background.r, list.background.g, list.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // The shader's output is already multiplied by alpha, so the source factor is one;
    // GL_SRC_ALPHA would apply alpha twice and darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform1i(samplerAt_, 0);
    glActiveTexture(GL_TEXTURE0);
    // One buffer for the whole frame; then one draw call for each run of quads on the same
    // picture, in the list's order (each quad as the two triangles its strip would make).
    vertices_.clear();
    runs_.clear();
    sources_.clear();
    // All sources come first, as hideCovered() looks ahead at later items. Choosing them may also
    // upload and bind textures, which must not happen between a run's bind and its draw.
    for (const DrawItem& item : list.items) sources_.push_back(sourceFor(item, width, height));
    hideCovered(list);
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        const std::optional<std::array<DrawVertex, 4>>& cut = trimmed_[i];
        if (cut && (*cut)[0].y >= (*cut)[3].y) continue;  // wholly covered
        const Source& s = sources_[i];
        // Blending is switched off only if both picture and tint are opaque, where the result is
        // the same without reading the target.
        bool blend = !(s.opaque && item.tint.a >= 1);
        // Only neighbours are joined. Merging quads further apart would change which one is drawn
        // on top.
        if (runs_.empty() || runs_.back().texture != s.id || runs_.back().repeat != item.repeat || runs_.back().blend != blend)
            runs_.push_back({s.id, item.repeat, blend, int(vertices_.size()), 0});
        const std::array<DrawVertex, 4>& corners = cut ? *cut : item.corners;
        for (int corner : {0, 1, 3, 1, 3, 2}) {
            const DrawVertex& v = corners[std::size_t(corner)];
            // Maps the item's 0 to 1 range into its rectangle: with v0 = 0.25 and v1 = 0.5, a v of
            // 0.5 becomes 0.375.
            float u = s.u0 + v.u * (s.u1 - s.u0), tv = s.v0 + v.v * (s.v1 - s.v0);
            vertices_.push_back({v.x, v.y, u, tv, item.tint.r, item.tint.g, item.tint.b, item.tint.a});
        }
        runs_.back().count += 6;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    for (GLint at : {positionAt_, uvAt_, tintAt_}) glEnableVertexAttribArray(GLuint(at));
    // The offsets 0, 8 and 16 follow the order in which vertices are written above: two floats of
    // position, two of texture coordinates, four of tint. A change to Vertex must be matched here.
    glVertexAttribPointer(GLuint(positionAt_), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glVertexAttribPointer(GLuint(uvAt_), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(8));
    glVertexAttribPointer(GLuint(tintAt_), 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(16));
    for (const Run& run : runs_) {
        if (run.blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, run.texture);
        // Wrapping belongs to the texture, not to the draw call, so it is set for each run.
        // Clamping is also what WebGL 1 demands of sizes that are not powers of two.
        GLint wrap = run.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    // The last run may have left blending off.
    glEnable(GL_BLEND);
    lastDrawCalls_ = int(runs_.size());
    for (GLint at : {positionAt_, uvAt_, tintAt_}) glDisableVertexAttribArray(GLuint(at));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    text_.endFrame();
    // Counts only frames that were really drawn; those drawIfChanged() skips do not bring the
    // cleanup nearer.
    if (++frames_ % 256 == 0) dropTexturesOfGoneAssets();
}

}  // namespace host
