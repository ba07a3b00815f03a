/*
 * Reads Ogg Vorbis data held in memory in two ways: walking page headers for format and length,
 * and decoding samples. readOggFormat comes first for a whole clip, because decodeOgg sizes its
 * buffer and picks its channel count from that result. OggStream instead keeps a decoder open and
 * fills the caller's buffer piece by piece. Damage met while decoding is an exception for a whole
 * clip, but a short read and one log entry for a stream.
 */
#include "host/ogg_vorbis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "host/assets.h"
#include "host/log.h"

extern "C" {
// Only declarations are taken here, so the decoder's definitions are not repeated in this
// translation unit. The stdio and push-data interfaces are left out, as decoding pulls from
// memory.
#define STB_VORBIS_HEADER_ONLY 1
#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1
#include <stb/stb_vorbis.h>
}

namespace host {

namespace {

constexpr std::size_t kPageHeaderBytes = 27;
constexpr std::uint8_t kLastPageFlag = 4;
constexpr std::int64_t kNoPosition = -1;  // no packet ends on the page

// Assembled byte by byte, so the host's byte order does not matter: 44 AC 00 00 gives 44100.
std::uint32_t le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::int64_t le64(const std::uint8_t* p) {
    // The halves are joined unsigned and converted last, so eight FF bytes become -1, which is
    // kNoPosition.
    return std::int64_t(std::uint64_t(le32(p)) | (std::uint64_t(le32(p + 4)) << 32));
}

// The page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, over the page with its
// checksum field read as zero.
std::uint32_t pageChecksum(const std::uint8_t* page, std::size_t size) {
    // Built once, on the first call. Each entry is what a top byte leaves in the register after
    // eight shifts: for i = 1 the bit reaches the top after seven, and the eighth leaves
    // 0x04C11DB7.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        std::uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

}  // namespace

bool looksLikeOgg(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

OggFormat readOggFormat(const std::string& path, const std::vector<std::uint8_t>& bytes, bool checksums) {
    // Builds the error without throwing it, so each call site shows its own throw.
    auto fail = [&](const std::string& why) { return AssetError(path + ": " + why); };
    if (!looksLikeOgg(bytes)) throw fail("not an Ogg file (no OggS page at its start)");
    OggFormat format;
    std::int64_t lastPosition = kNoPosition;
    bool lastPage = false;
    std::size_t at = 0;
    for (int page = 0; at < bytes.size(); ++page) {
        const std::uint8_t* p = bytes.data() + at;
        std::size_t left = bytes.size() - at;
        // The length test comes first, so the header fields below are read within the buffer.
        if (left < kPageHeaderBytes || std::memcmp(p, "OggS", 4) != 0) {
            // A short tail that matches the marker as far as it goes counts as truncation: "Ogg"
            // is a cut-off file, three other bytes are damage.
            if (left < kPageHeaderBytes && std::memcmp(p, "OggS", std::min<std::size_t>(left, 4)) == 0)
                throw fail("cut off in the page header at byte " + std::to_string(at) + " (truncated file)");
            throw fail("damaged: no page where one should start, at byte " + std::to_string(at));
        }
        if (p[4] != 0) throw fail("damaged page header at byte " + std::to_string(at) + " (stream version " + std::to_string(p[4]) + ")");
        std::size_t segments = p[26];
        if (left < kPageHeaderBytes + segments) throw fail("cut off in the page header at byte " + std::to_string(at) + " (truncated file)");
        std::size_t body = 0;
        // The page's length is the sum of its segment sizes, at most 255 of 255 bytes each, so a
        // page is at most 27 + 255 + 65025 = 65307 bytes.
        for (std::size_t s = 0; s < segments; ++s) body += p[kPageHeaderBytes + s];
        std::size_t size = kPageHeaderBytes + segments + body;
        if (size > left) throw fail("cut off in the page at byte " + std::to_string(at) + " (truncated file)");
        // Must follow the size check, because the checksum reads the whole page.
        if (checksums && pageChecksum(p, size) != le32(p + 22)) throw fail("damaged page at byte " + std::to_string(at) + " (its checksum does not match)");
        const std::uint8_t* b = p + kPageHeaderBytes + segments;
        if (page == 0) {
            // The identification header: type 1, "vorbis", version 0, channels, sample rate.
            if (body < 30 || b[0] != 1 || std::memcmp(b + 1, "vorbis", 6) != 0) throw fail("not an Ogg Vorbis stream (its first packet is no Vorbis header)");
            format.channels = b[11];
            // Capped before the conversion to int: a rate of 0xFFFFFFFF becomes 2147483647 and is
            // refused below as too high, instead of turning into -1.
            format.sampleRate = int(std::min<std::uint32_t>(le32(b + 12), 0x7FFFFFFF));
        }
        // A page on which no packet ends leaves the earlier position standing, so the last real
        // one gives the length.
        if (std::int64_t position = le64(p + 6); position != kNoPosition) lastPosition = position;
        lastPage = (p[5] & kLastPageFlag) != 0;
        at += size;
        if (lastPage) break;  // whatever follows belongs to no stream the game plays
    }
    if (!lastPage) throw fail("ends without the stream's last page (truncated file)");
    if (format.channels < 1 || format.channels > kOggMaxChannels)
        throw fail(std::to_string(format.channels) + " channels (1 to " + std::to_string(kOggMaxChannels) + " are played)");
    if (format.sampleRate < 1 || format.sampleRate > kOggMaxSampleRate)
        throw fail("sample rate of " + std::to_string(format.sampleRate) + " Hz (at most " + std::to_string(kOggMaxSampleRate) + ")");
    if (lastPosition < 0) throw fail("holds no sound (no page names a position)");
    format.frames = lastPosition;
    // The rate is at least 1 by now, so the division is valid. At 44100 Hz the limit allows
    // 79380000 frames.
    double length = double(format.frames) / format.sampleRate;
    if (length > kOggMaxSeconds)
        throw fail("claims " + seconds(length) + " of sound, more than the limit of " + seconds(kOggMaxSeconds));
    return format;
}

std::vector<float> decodeOgg(const std::string& path, const std::vector<std::uint8_t>& bytes, const OggFormat& format) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, nullptr);
    if (!v) throw AssetError(path + ": damaged Ogg Vorbis headers (decoder error " + std::to_string(error) + ")");
    std::vector<float> samples(std::size_t(format.frames) * std::size_t(format.channels));
    std::int64_t done = 0;
    while (done < format.frames) {
        // The decoder takes its room as a count of floats but returns frames per channel. Capping
        // a call at 1 << 20 frames keeps that count within int: with 8 channels it is 8388608.
        int got = stb_vorbis_get_samples_float_interleaved(v, format.channels, samples.data() + done * format.channels,
                                                            int(std::min<std::int64_t>(format.frames - done, 1 << 20) * format.channels));
        // Both the end of the stream and damage stop the loop; the shortfall check below tells
        // them apart.
        if (got <= 0) break;
        done += got;
    }
    stb_vorbis_close(v);
    // The encoder's last page may name a position a little short of or past the last block.
    constexpr std::int64_t kSlackFrames = 4096;
    // Of 100000 claimed frames, 95904 decoded ones are accepted and 95903 are an error.
    if (done + kSlackFrames < format.frames)
        throw AssetError(path + ": damaged Ogg Vorbis audio at " + seconds(double(done) / format.sampleRate) + " of " +
                         seconds(double(format.frames) / format.sampleRate));
    // Drops the unfilled tail, so a slightly short clip does not end in added silence.
    samples.resize(std::size_t(done) * std::size_t(format.channels));
    // Lossy decoding can overshoot full scale, and callers are promised samples in [-1, 1].
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    return samples;
}

OggStream::OggStream(std::string path, std::shared_ptr<const std::vector<std::uint8_t>> bytes)
    : path_(std::move(path)), bytes_(std::move(bytes)) {
    int error = 0;
    // The decoder reads from this memory without copying it, so bytes_ shares ownership for the
    // stream's lifetime. The parameters have been moved from, hence the members here.
    decoder_ = stb_vorbis_open_memory(bytes_->data(), int(bytes_->size()), &error, nullptr);
    if (!decoder_) throw AssetError(path_ + ": damaged Ogg Vorbis headers (decoder error " + std::to_string(error) + ")");
    channels_ = std::max(1, stb_vorbis_get_info(decoder_).channels);
}

OggStream::~OggStream() {
    // Runs before the members are destroyed, so the bytes are still there while the decoder
    // closes.
    if (decoder_) stb_vorbis_close(decoder_);
}

int OggStream::read(float* out, int frames) {
    int done = 0;
    while (done < frames) {
        // With 2 channels and 600 of 1000 frames done, writing resumes at out + 1200 with room for
        // 800 floats. The caller's buffer must hold frames * channels_ floats.
        int got = stb_vorbis_get_samples_float_interleaved(decoder_, channels_, out + std::size_t(done) * std::size_t(channels_),
                                                            (frames - done) * channels_);
        if (got <= 0) break;
        done += got;
    }
    // A short read without a decoder error is the ordinary end. The flag survives rewind(), so a
    // looping damaged tune is logged once.
    if (done < frames && stb_vorbis_get_error(decoder_) != VORBIS__no_error && !damageLogged_) {
        damageLogged_ = true;
        log::error(path_ + ": damaged Ogg Vorbis audio; the tune plays up to the damage");
    }
    return done;
}

void OggStream::rewind() { stb_vorbis_seek_start(decoder_); }

}  // namespace host
