// Asset files under the content folder: textures, audio clips, fonts and materials. Assets are
// loaded once per path and shared; a material changed through Renderer::material() becomes that
// renderer's own copy.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/file_read.h"
#include "host/math.h"

namespace host {

struct Texture {
    std::string path;  // relative to the content folder
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, top row first (see pixels())
    std::vector<std::uint8_t> encoded;  // a loaded picture's file (far smaller than its pixels)

    // The pixels. A loaded picture is decoded at the first call, so that a run that draws nothing
    // (headless) never decodes one; a picture whose data turns out damaged then logs an error
    // naming it and has no pixels.
    const std::vector<std::uint8_t>& pixels();
    // Lets the decoded pixels go once they are uploaded (a window keeps its own copy): a loaded
    // picture decodes them again from its file if they are asked for once more. Pixels made in
    // memory, with no file behind them, are kept.
    void releasePixels();
};

struct AudioClip {
    std::string path;
    double lengthSeconds = 0;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, [-1, 1]
    // A long Ogg Vorbis clip (a tune) keeps its file instead of samples: whoever plays it
    // decodes it as it goes (OggStream), so minutes of music are never unpacked at once.
    std::shared_ptr<const std::vector<std::uint8_t>> encoded;

    bool hasSound() const { return !samples.empty() || encoded; }
};

struct Font {
    std::string path;  // a TrueType file
};

struct Material {
    std::string name;
    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureOffset;
    Vec2 mainTextureScale{1, 1};
};

using TextureRef = std::shared_ptr<Texture>;
using AudioClipRef = std::shared_ptr<AudioClip>;
using FontRef = std::shared_ptr<Font>;
using MaterialRef = std::shared_ptr<Material>;

// Loads and caches assets by content-relative path. Errors throw AssetError with the path.
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Assets {
public:
    explicit Assets(std::string contentDir);
    const std::string& contentDir() const { return contentDir_; }
    std::string resolve(const std::string& relative) const;  // full path
    // The content file at `relative`, checked again on the opened file (a link swapped in after
    // resolve() is refused). Throws AssetError naming the file. `fileSize`, when given, is set
    // to the whole file's size.
    std::string read(const std::string& relative, std::size_t limit, std::size_t firstBytes = SIZE_MAX,
                     std::size_t* fileSize = nullptr) const;
    // The content file at `relative`, which resolve() gave as `full`: opened below the content
    // folder where the system can keep the open inside it, else read by readFileBounded with
    // its check of what it opened. Throws FileReadError.
    std::string readResolved(const std::string& relative, const std::string& full, std::size_t limit,
                             std::size_t firstBytes = SIZE_MAX, std::size_t* fileSize = nullptr) const;
    // The content file at a plain path (isPlainRelativePath) opened straight below the content
    // folder, where the system keeps the open inside it: such a path needs no resolve() first,
    // a system call per part of it. Empty when it takes the checked way (a missing file, a link
    // out, a system without such an open): resolve() and read() then say what is wrong. Throws
    // FileReadError for a file opened but refused (too large, not a file); plainPath() names it.
    std::optional<std::string> readPlain(const std::string& relative, std::size_t limit, std::size_t firstBytes = SIZE_MAX,
                                         std::size_t* fileSize = nullptr) const;
    std::string plainPath(const std::string& relative) const;  // what resolve() gives for it
    // The content folder as resolved, for readFileBounded's check of what it opened.
    const std::string& canonicalFolder() const;

    TextureRef texture(const std::string& path);    // PNG
    // WAV (PCM 8/16-bit, float 32-bit) or Ogg Vorbis, told apart by their first bytes.
    AudioClipRef audioClip(const std::string& path);
    FontRef font(const std::string& path);          // TTF (existence is checked)
    MaterialRef material(const std::string& path);  // JSON {"color": [r,g,b,a], "texture": "..."}
    // A run that plays no sound (headless) needs only each clip's length: a WAV's header is read
    // (and the file's size), an Ogg file's page headers; its clips then have no samples, which
    // spares reading and decoding megabytes of sound at every start.
    void skipSoundSamples() { soundSamples_ = false; }
    // A run that draws nothing (the autoplayer) needs only each picture's size: the chunks before
    // its image data are read, and its Texture::pixels() stay empty.
    void skipPicturePixels() { picturePixels_ = false; }

private:
    std::string contentDir_;
    bool soundSamples_ = true;
    bool picturePixels_ = true;
    mutable std::string canonicalFolder_;  // resolved at the first file
    // Held open from the first file on (shared by copies, closed with the last), for
    // readFileBeneath; and the folders resolve() has found to be no links.
    struct OpenFolder {
        int fd = -1;
        ~OpenFolder();
    };
    mutable std::shared_ptr<const OpenFolder> openFolder_;
    int folderFd() const;  // opens it at the first file; throws AssetError without a content folder
    mutable PlainFolders plainFolders_;
    std::vector<std::pair<std::string, TextureRef>> textures_;
    std::vector<std::pair<std::string, AudioClipRef>> clips_;
    std::vector<std::pair<std::string, FontRef>> fonts_;
    std::vector<std::pair<std::string, MaterialRef>> materials_;
};

}  // namespace host
