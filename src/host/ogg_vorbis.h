// Ogg Vorbis sounds: their format and length from the stream's page headers alone (a headless run
// needs no more), the whole clip decoded for a short sound, and a decoder that follows a long
// tune as it plays instead of unpacking minutes of music at the start. Every failure is an
// AssetError that names the file and what is wrong with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace host {

struct OggFormat {
    int sampleRate = 0;
    int channels = 0;
    std::int64_t frames = 0;  // samples per channel, from the last page's position
};

// Limits on what a file may claim: beyond them it is refused before anything is decoded.
constexpr int kOggMaxChannels = 8;
constexpr int kOggMaxSampleRate = 192000;
constexpr double kOggMaxSeconds = 30 * 60;

bool looksLikeOgg(const std::vector<std::uint8_t>& bytes);
// From the identification header and the last page; checks the limits. Throws AssetError.
// With `checksums`, every page's checksum is checked too: a run that decodes nothing (headless)
// walks the page headers only, as it reads only a WAV's chunk headers.
OggFormat readOggFormat(const std::string& path, const std::vector<std::uint8_t>& bytes, bool checksums = true);
// Every sample, interleaved, in [-1, 1]. Throws AssetError for a stream the decoder cannot read
// or that ends well before its pages say it does.
std::vector<float> decodeOgg(const std::string& path, const std::vector<std::uint8_t>& bytes, const OggFormat& format);

// Decodes a clip's file bit by bit, from the start again when it is rewound.
class OggStream {
public:
    // Throws AssetError when the decoder cannot open the stream.
    OggStream(std::string path, std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    int channels() const { return channels_; }
    // Up to `frames` frames into `out` (interleaved); fewer only at the end of the stream (or at
    // damage, which is logged once, naming the file).
    int read(float* out, int frames);
    void rewind();

private:
    std::string path_;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    stb_vorbis* decoder_ = nullptr;
    int channels_ = 1;
    bool damageLogged_ = false;
};

}  // namespace host
