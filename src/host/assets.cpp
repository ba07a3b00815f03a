/*
 * Loads pictures, sounds, fonts and materials from the content folder and keeps each result by its
 * path, so a second request returns the same object. A loader looks in its cache, gets the bytes
 * through read(), checks or decodes them, and adds the result to the cache last, so a failed load
 * leaves no entry. read() first tries a quick way below the opened folder, then a resolved path.
 * Failed file reads reach the caller as AssetError, while damage found later in a picture's pixels
 * is only logged.
 */
#include "host/assets.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "host/file_read.h"
#include "host/json.h"
#include "host/log.h"
#include "host/ogg_vorbis.h"

namespace host {

namespace {

std::vector<std::uint8_t> asBytes(const std::string& text) { return {text.begin(), text.end()}; }

// A decoded picture takes 4 bytes a pixel: a small file must not unpack into gigabytes.
constexpr std::uint64_t kPicturePixelLimit = 8192ull * 8192ull;
// Enough for the chunks before the image data of every picture the game ships (at most 130 bytes).
constexpr std::size_t kPictureHeaderBytes = 1024;

template <class T>
std::shared_ptr<T> cached(std::vector<std::pair<std::string, std::shared_ptr<T>>>& cache, const std::string& path) {
    // Paths are compared as text, so two spellings of one file make two entries.
    for (auto& [p, asset] : cache)
        if (p == path) return asset;
    return nullptr;
}

// --- PNG ----------------------------------------------------------------------------------------

// Whether the chunks before the image data can be read from `bytes`.
bool pngHeaderReadable(const std::vector<std::uint8_t>& bytes) {
    png_image image;
    // libpng requires a zeroed structure with its version set before reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    const bool readable = png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
    png_image_free(&image);
    return readable;
}

// Reads the picture's header only (its size); the pixels wait for Texture::pixels().
TextureRef readPngHeader(const std::string& path, std::vector<std::uint8_t> bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw AssetError(path + ": not a readable PNG picture (" + image.message + ")");
    png_image_free(&image);
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
    if (std::uint64_t(image.width) * image.height > kPicturePixelLimit)
        throw AssetError(path + ": picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                         " pixels is larger than the limit of 8192 x 8192");
    auto texture = std::make_shared<Texture>();
    texture->path = path;
    texture->width = int(image.width);
    texture->height = int(image.height);
    // The compressed file stays with the texture, so that the pixels can be decoded on demand and
    // again after a release.
    texture->encoded = std::move(bytes);
    return texture;
}

}  // namespace

// Decodes on the first call and returns the kept pixels after that. The result is empty for a
// texture loaded without its file bytes and for one whose decoding failed.
const std::vector<std::uint8_t>& Texture::pixels() {
    if (encoded.empty() || !rgba.empty()) return rgba;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, encoded.data(), encoded.size())) {
        // Asks libpng to convert whatever the file holds to 8-bit RGBA; the buffer size on the
        // next line depends on this format.
        image.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means rows packed without gaps, top row first.
        if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return rgba;
    }
    log::error(path + ": damaged PNG picture (" + image.message + "); it is drawn blank");
    png_image_free(&image);
    // The buffer already has its full size here and may be partly filled; emptied, it cannot pass
    // for a decoded picture.
    rgba.clear();
    encoded.clear();  // told once
    return rgba;
}

// Swapping with an empty vector gives the memory back, which clear() need not do. Without the
// encoded file the pixels could not be made again, so nothing is released then.
void Texture::releasePixels() {
    if (!encoded.empty()) std::vector<std::uint8_t>().swap(rgba);
}

namespace {

// --- WAV ----------------------------------------------------------------------------------------

std::uint32_t le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

constexpr std::size_t kSoundHeaderBytes = 64 * 1024;  // a WAV's chunk headers come first
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// `fileSize` is the whole file's, when only its first bytes were read (headless).
AudioClipRef decodeWav(const std::string& path, const std::vector<std::uint8_t>& bytes, bool withSamples,
                       std::size_t fileSize) {
    // Only builds the error with the path in front; the caller throws it.
    auto fail = [&](const std::string& why) { return AssetError(path + ": " + why); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw fail("not a WAV file (no RIFF/WAVE header)");
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    // Chunks follow one another, each padded to an even length.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint8_t* chunk = bytes.data() + at;
        std::size_t size = le32(chunk + 4);
        // The loop condition keeps at + 8 within the bytes read, so this cannot go below zero. It
        // counts to the end of the whole file, which may lie beyond `bytes`.
        std::size_t available = std::max(bytes.size(), fileSize) - (at + 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available || at + 8 + 16 > bytes.size()) throw fail("damaged format chunk");
            format = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = le32(chunk + 12);
            bits = le16(chunk + 22);
            if (format == kFormatExtensible && size >= 26) format = le16(chunk + 8 + 24);  // sub-format GUID
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            // The size in the header is only a claim: 1000 bytes announced with 600 left in the
            // file gives 600.
            dataSize = std::min(size, available);  // a truncated file plays what it holds
            break;
        }
        // Eight bytes of chunk header, the body and its padding: a body of 5 bytes moves on by 14.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat) throw fail("no format chunk");
    if (!data) throw fail("no data chunk");
    if (channels == 0 || rate == 0) throw fail("format chunk names no channels or sample rate");
    // The sample loop below has one branch for each of these three layouts; a format let in here
    // needs its own branch there.
    bool pcm = format == kFormatPcm && (bits == 8 || bits == 16);
    bool isFloat = format == kFormatFloat && bits == 32;
    if (!pcm && !isFloat)
        throw fail("unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) +
                   " bits (use PCM 8/16-bit or float 32-bit)");

    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->sampleRate = int(rate);
    clip->channels = channels;
    std::size_t bytesPerSample = bits / 8;
    // Example: 176400 bytes of 16-bit stereo at 44100 Hz are 176400 / (44100 * 2 * 2) = 1 second.
    clip->lengthSeconds = double(dataSize) / (double(rate) * channels * double(bytesPerSample));
    // Must come before the samples are touched: in a header-only read the sound data may lie
    // beyond the bytes in memory.
    if (!withSamples) return clip;
    // Counts single values over all channels, left interleaved as in the file; an incomplete last
    // value is dropped.
    std::size_t count = dataSize / bytesPerSample;
    clip->samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = data + i * bytesPerSample;
        if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and
            // 255 about 0.992.
            clip->samples[i] = (float(s[0]) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            // The cast restores the sign: the bytes 00 80 read as 32768, become -32768 and give
            // -1.
            clip->samples[i] = float(std::int16_t(le16(s))) / 32768.0f;
        } else {
            // The bits are put together as an integer and copied into the float, as the data may
            // not be aligned for a direct float read.
            std::uint32_t raw = le32(s);
            float v;
            std::memcpy(&v, &raw, sizeof v);
            clip->samples[i] = std::clamp(v, -1.0f, 1.0f);
        }
    }
    return clip;
}

// Ogg Vorbis: short sounds are decoded at once; a tune longer than this keeps its file and is
// decoded as it plays.
constexpr double kStreamedAboveSeconds = 8;

// Takes the file by value so that a long tune can keep the bytes without copying them. The clip
// ends up with either `samples` or `encoded` filled, or with neither when only its facts are
// wanted.
AudioClipRef readOgg(const std::string& path, std::vector<std::uint8_t> bytes, bool withSamples) {
    OggFormat format = readOggFormat(path, bytes, withSamples);
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->sampleRate = format.sampleRate;
    clip->channels = format.channels;
    clip->lengthSeconds = double(format.frames) / format.sampleRate;
    if (!withSamples) return clip;
    // A sound of exactly 8 seconds is still decoded at once.
    if (clip->lengthSeconds > kStreamedAboveSeconds) {
        // `bytes` is empty after this move, so only the other branch may still use it.
        auto kept = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
        OggStream opened(path, kept);  // damaged decoder headers are reported now, not when it plays
        clip->encoded = std::move(kept);
    } else {
        clip->samples = decodeOgg(path, bytes, format);
    }
    return clip;
}

// --- fonts --------------------------------------------------------------------------------------

constexpr std::size_t kFontHeaderBytes = 12;

// Compares the first four bytes with the known signatures of TrueType, OpenType and font
// collection files; the length check must come first.
bool looksLikeFont(const std::vector<std::uint8_t>& b) {
    if (b.size() < kFontHeaderBytes) return false;
    static const std::uint8_t trueType[4] = {0, 1, 0, 0};
    return std::memcmp(b.data(), trueType, 4) == 0 || std::memcmp(b.data(), "true", 4) == 0 ||
           std::memcmp(b.data(), "OTTO", 4) == 0 || std::memcmp(b.data(), "ttcf", 4) == 0;
}

}  // namespace

Assets::Assets(std::string contentDir) : contentDir_(std::move(contentDir)) {}

Assets::OpenFolder::~OpenFolder() {
    if (fd >= 0) ::close(fd);
}

std::string Assets::resolve(const std::string& relative) const {
    try {
        return contentFilePath(contentDir_, canonicalFolder(), relative, &plainFolders_);
    } catch (const FileReadError& e) {
        throw AssetError(printablePath(relative) + ": " + e.what());
    }
}

// Worked out at the first use and then kept. An empty string marks it as not yet known, so after a
// failure the next call tries again.
const std::string& Assets::canonicalFolder() const {
    try {
        if (canonicalFolder_.empty()) canonicalFolder_ = canonicalContentFolder(contentDir_);
    } catch (const FileReadError& e) {
        throw AssetError(e.what());
    }
    return canonicalFolder_;
}

// Reads below the open folder first; when that way returns no value, the file is read by its full
// path, with the canonical folder passed along.
std::string Assets::readResolved(const std::string& relative, const std::string& full, std::size_t limit,
                                 std::size_t firstBytes, std::size_t* fileSize) const {
    if (auto text = readFileBeneath(folderFd(), relative, limit, firstBytes, fileSize)) return std::move(*text);
    return readFileBounded(full, limit, firstBytes, canonicalFolder(), fileSize);
}

// No value means that this way does not apply and the caller should take the checked one. A
// FileReadError is a real failure and passes through to read().
std::optional<std::string> Assets::readPlain(const std::string& relative, std::size_t limit, std::size_t firstBytes,
                                             std::size_t* fileSize) const {
    if (!isPlainRelativePath(relative)) return std::nullopt;
    int fd = -1;
    try {
        fd = folderFd();
    } catch (const AssetError&) {  // no content folder: the checked way says so
        return std::nullopt;
    }
    return readFileBeneath(fd, relative, limit, firstBytes, fileSize);
}

// Opens the folder once and shares the descriptor, which is closed with its last owner. The member
// is set only after opening returns, so an exception leaves it unset and a later call tries again.
int Assets::folderFd() const {
    if (!openFolder_) {
        auto folder = std::make_shared<OpenFolder>();
        folder->fd = openFolderForReading(canonicalFolder());
        openFolder_ = std::move(folder);
    }
    return openFolder_->fd;
}

// Used for the error text of the quick way, which has no resolved path to show.
std::string Assets::plainPath(const std::string& relative) const { return joinedPath(contentDir_, relative); }

// `limit` and `firstBytes` are passed unchanged to both ways, so the same bounds hold whichever
// one answers. An error in the quick way ends the read; only a missing value leads on to
// resolve().
std::string Assets::read(const std::string& relative, std::size_t limit, std::size_t firstBytes, std::size_t* fileSize) const {
    try {
        if (auto text = readPlain(relative, limit, firstBytes, fileSize)) return std::move(*text);
    } catch (const FileReadError& e) {
        throw AssetError(relative + ": " + e.what() + " (looked for " + plainPath(relative) + ")");
    }
    // Stands outside the try block because resolve() already throws AssetError with the path in
    // its text.
    std::string full = resolve(relative);
    try {
        return readResolved(relative, full, limit, firstBytes, fileSize);
    } catch (const FileReadError& e) {
        throw AssetError(relative + ": " + e.what() + " (looked for " + full + ")");
    }
}

TextureRef Assets::texture(const std::string& path) {
    if (auto t = cached(textures_, path)) return t;
    // With pixels wanted the whole file is read, otherwise its first 1024 bytes, enough for width
    // and height.
    std::vector<std::uint8_t> bytes = asBytes(read(path, kAssetFileLimit, picturePixels_ ? SIZE_MAX : kPictureHeaderBytes));
    // A header longer than the bytes read (or a damaged one) is judged on the whole file, as
    // with pixels, so that what is refused and its message do not depend on the run.
    if (!picturePixels_ && bytes.size() == kPictureHeaderBytes && !pngHeaderReadable(bytes))
        bytes = asBytes(read(path, kAssetFileLimit));
    auto t = readPngHeader(path, std::move(bytes));
    // With nothing left to decode, pixels() returns an empty buffer without logging an error; the
    // size stays known.
    if (!picturePixels_) t->encoded.clear();
    textures_.emplace_back(path, t);
    return t;
}

// The content decides between Ogg and WAV, not the file name. `bytes.size() < fileSize` tells
// below that only the start of the file is in memory.
AudioClipRef Assets::audioClip(const std::string& path) {
    if (auto c = cached(clips_, path)) return c;
    // Without samples a WAV's header is all that is read; an Ogg file's page headers run through
    // the whole file (a small one: compressed).
    std::size_t fileSize = 0;
    auto bytes = asBytes(read(path, kAssetFileLimit, soundSamples_ ? SIZE_MAX : kSoundHeaderBytes, &fileSize));
    // Everything was read, so the two sizes are made equal and the branches for a partial read are
    // not taken.
    if (soundSamples_) fileSize = bytes.size();
    AudioClipRef c;
    if (looksLikeOgg(bytes)) {
        // Example: without samples, a 100000-byte Ogg file arrives as 65536 bytes and is read
        // again in full.
        if (bytes.size() < fileSize) bytes = asBytes(read(path, kAssetFileLimit));
        c = readOgg(path, std::move(bytes), soundSamples_);
    } else if (bytes.size() < fileSize) {
        try {
            c = decodeWav(path, bytes, false, fileSize);
        } catch (const AssetError&) {  // chunks before the sound's beyond the header read: read it all
            // Still without samples: only the chunk headers are needed, now from the complete
            // file.
            c = decodeWav(path, asBytes(read(path, kAssetFileLimit)), false, fileSize);
        }
    } else {
        // Reached with the complete file in memory: either samples are wanted, or the file fits
        // into the header read.
        c = decodeWav(path, bytes, soundSamples_, fileSize);
    }
    clips_.emplace_back(path, c);
    return c;
}

FontRef Assets::font(const std::string& path) {
    if (auto f = cached(fonts_, path)) return f;
    // Only the header is checked: the file is megabytes that the text drawing reads itself.
    if (!looksLikeFont(asBytes(read(path, kAssetFileLimit, kFontHeaderBytes)))) throw AssetError(path + ": not a TrueType/OpenType font");
    auto f = std::make_shared<Font>();
    f->path = path;
    fonts_.emplace_back(path, f);
    return f;
}

// A material is an object with two optional keys. An error in any of them refuses the whole
// material, and the message starts with its path.
MaterialRef Assets::material(const std::string& path) {
    if (auto m = cached(materials_, path)) return m;
    JsonDocument doc;
    try {
        doc = JsonDocument::parse(read(path, kSceneFileLimit));
    } catch (const JsonError& e) {
        if (e.tooDeep) throw AssetError(path + ": JSON nested deeper than " + std::to_string(kJsonDepthLimit) + " levels");
        // Other syntax errors go on with an empty document to the object check, whose message
        // shows the expected form.
        doc = {};
    }
    const JsonValue& j = doc.root();
    if (!j.isObject()) throw AssetError(path + ": bad JSON (expected {\"color\": [r,g,b,a], \"texture\": \"...\"})");
    auto m = std::make_shared<Material>();
    m->name = path;
    for (const JsonMember& member : j.members()) {
        const JsonValue& value = member.value;
        if (member.key == "color") {
            bool ok = value.isList() && (value.size() == 3 || value.size() == 4) &&
                      std::all_of(value.begin(), value.end(), [](auto& e) { return e.isNumber(); });
            if (!ok) throw AssetError(path + ": color: expected [r, g, b] or [r, g, b, a], got " + value.dump());
            // Alpha may be left out: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
            m->color = {value[0].asFloat(), value[1].asFloat(), value[2].asFloat(), value.size() > 3 ? value[3].asFloat() : 1.0f};
        } else if (member.key == "texture") {
            // An explicit null counts as no texture, the same as leaving the key out.
            if (value.isNull()) continue;
            if (!value.isString()) throw AssetError(path + ": texture: expected a picture path, got " + value.dump());
            try {
                // Goes through the picture cache, so materials that name the same path share one
                // texture.
                m->mainTexture = texture(std::string(value.asString()));
            } catch (const AssetError& e) {
                throw AssetError(path + ": texture: " + e.what());
            }
        } else {
            // Refusing unknown keys makes a misspelt "colour" an error instead of a silently
            // ignored setting.
            throw AssetError(path + ": unknown key \"" + std::string(member.key) + "\" (a material has \"color\" and \"texture\")");
        }
    }
    materials_.emplace_back(path, m);
    return m;
}

}  // namespace host
