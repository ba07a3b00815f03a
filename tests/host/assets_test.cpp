#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/assets.h"
#include "host/file_read.h"
#include "host/log.h"
#include "recorder.h"
#include "testkit/temp_folder.h"

using ::testing::HasSubstr;

namespace {

host::Assets assets() { return host::Assets(hosttest::kContent); }

TEST(Assets, PngBecomesRgbaTopRowFirst) {
    auto a = assets();
    auto t = a.texture("pictures/red.png");
    EXPECT_EQ(t->path, "pictures/red.png");
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(t->height, 2);
    ASSERT_EQ(t->pixels().size(), 4u * 2u * 4u);
    EXPECT_EQ(t->pixels()[0], 255);
    EXPECT_EQ(t->pixels()[1], 0);
    EXPECT_EQ(t->pixels()[3], 255);
    EXPECT_EQ(a.texture("pictures/red.png"), t);  // loaded once, shared
}

// A run that draws nothing never pays for decoding: the size is known at load, the pixels at the
// first ask; a picture whose data is damaged past its header is then drawn blank, with an error.
TEST(Assets, PicturesAreDecodedOnlyWhenTheirPixelsAreAskedFor) {
    auto a = assets();
    auto t = a.texture("pictures/red.png");
    EXPECT_EQ(t->width, 4);
    EXPECT_TRUE(t->rgba.empty());
    const std::vector<std::uint8_t> decoded = t->pixels();
    EXPECT_EQ(decoded.size(), 32u);
    // Once uploaded, the pixels may go: the file's bytes stay to decode them again.
    t->releasePixels();
    EXPECT_TRUE(t->rgba.empty());
    EXPECT_EQ(t->pixels(), decoded);

    host::Texture cut = *host::Assets(hosttest::kContent).texture("pictures/red.png");
    cut.encoded.resize(cut.encoded.size() - 20);  // the image data and its end are gone
    host::LogCapture logs;
    EXPECT_TRUE(cut.pixels().empty());
    EXPECT_TRUE(logs.containsSubstring("pictures/red.png: damaged PNG picture"));

    host::Texture made;  // pixels made in memory have no file to come back from: they stay
    made.width = made.height = 1;
    made.rgba = {1, 2, 3, 4};
    made.releasePixels();
    EXPECT_EQ(made.pixels().size(), 4u);
}

TEST(Assets, WavLengthComesFromTheDataSizeForEverySampleFormat) {
    struct Case {
        const char* path;
        double seconds;
        int rate, channels;
        float first;
    };
    for (Case c : {Case{"sounds/beep.wav", 0.5, 22050, 1, 0.0f}, Case{"sounds/click8.wav", 0.25, 8000, 2, 0.0f},
                   Case{"sounds/float.wav", 0.1, 1000, 1, 0.5f}}) {
        SCOPED_TRACE(c.path);
        auto a = assets();
        auto clip = a.audioClip(c.path);
        EXPECT_NEAR(clip->lengthSeconds, c.seconds, 1e-9);
        EXPECT_EQ(clip->sampleRate, c.rate);
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->samples.size(), std::size_t(c.seconds * c.rate * c.channels + 0.5));
        EXPECT_NEAR(clip->samples[0], c.first, 1e-6);
    }
    auto a = assets();
    auto click = a.audioClip("sounds/click8.wav");
    EXPECT_NEAR(click->samples[1], 127.0f / 128.0f, 1e-6);  // 8-bit samples are unsigned
}

TEST(Assets, WithoutSoundSamplesAClipKeepsItsLengthAndFormat) {
    auto a = assets();
    a.skipSoundSamples();
    auto clip = a.audioClip("sounds/click8.wav");
    EXPECT_NEAR(clip->lengthSeconds, 0.25, 1e-9);
    EXPECT_EQ(clip->sampleRate, 8000);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_TRUE(clip->samples.empty());
    EXPECT_THROW(a.audioClip("sounds/missing.wav"), host::AssetError);  // bad files are still refused
}

// Short Ogg sounds are decoded at load; a tune longer than a few seconds keeps its file for the
// mixer to decode as it plays. Without samples (headless) both have their length and format only.
TEST(Assets, OggVorbisClipsHaveTheirLengthAndFormatAndShortOnesTheirSamples) {
    struct Case {
        const char* path;
        double seconds;
        int rate;
        bool streamed;
    };
    for (Case c : {Case{"sounds/tone.ogg", 0.5, 22050, false}, Case{"sounds/tune.ogg", 9.0, 8000, true}}) {
        for (bool withSamples : {true, false}) {
            SCOPED_TRACE(std::string(c.path) + (withSamples ? "" : ", without samples"));
            auto a = assets();
            if (!withSamples) a.skipSoundSamples();
            auto clip = a.audioClip(c.path);
            EXPECT_NEAR(clip->lengthSeconds, c.seconds, 1e-9);
            EXPECT_EQ(clip->sampleRate, c.rate);
            EXPECT_EQ(clip->channels, 1);
            EXPECT_EQ(clip->hasSound(), withSamples);
            EXPECT_EQ(bool(clip->encoded), withSamples && c.streamed);
            if (!withSamples || c.streamed) {
                EXPECT_TRUE(clip->samples.empty());
                continue;
            }
            ASSERT_EQ(clip->samples.size(), std::size_t(c.seconds * c.rate));
            float peak = 0;
            for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
            EXPECT_NEAR(peak, 0.5f, 0.05f);  // the tone was written at half scale
        }
    }
}

// The same located errors with or without samples: the page headers are read either way. Only
// the pages' checksums wait for a run that decodes the sound (headless runs decode nothing).
TEST(Assets, DamagedOggFilesAreRefusedNamingTheFileAndTheFault) {
    struct Case {
        const char* file;
        const char* message;
        bool alsoWithoutSamples = true;
    };
    for (Case c : {Case{"text.ogg", "sounds/damaged/text.ogg: damaged page header at byte 0 (stream version 32)"},
                   Case{"cut_in_header.ogg", "sounds/damaged/cut_in_header.ogg: cut off in the page header at byte 0 (truncated file)"},
                   Case{"cut_in_page.ogg", "sounds/damaged/cut_in_page.ogg: cut off in the page at byte "},
                   Case{"no_last_page.ogg", "sounds/damaged/no_last_page.ogg: ends without the stream's last page (truncated file)"},
                   Case{"bad_checksum.ogg", "sounds/damaged/bad_checksum.ogg: damaged page at byte ", false},
                   Case{"not_vorbis.ogg", "sounds/damaged/not_vorbis.ogg: not an Ogg Vorbis stream"},
                   Case{"nine_channels.ogg", "sounds/damaged/nine_channels.ogg: 9 channels (1 to 8 are played)"},
                   Case{"too_long.ogg", "sounds/damaged/too_long.ogg: claims 1860.00 s of sound, more than the limit of 1800.00 s"}}) {
        for (bool withSamples : {true, false}) {
            SCOPED_TRACE(std::string(c.file) + (withSamples ? "" : ", without samples"));
            auto a = assets();
            if (!withSamples) a.skipSoundSamples();
            try {
                a.audioClip(std::string("sounds/damaged/") + c.file);
                if (withSamples || c.alsoWithoutSamples) ADD_FAILURE() << "accepted";
            } catch (const host::AssetError& e) {
                EXPECT_THAT(e.what(), HasSubstr(c.message));
            }
        }
    }
}

TEST(Assets, MaterialCarriesColourAndTexture) {
    auto a = assets();
    auto m = a.material("materials/red.json");
    EXPECT_EQ(m->color, (host::Color{1, 0, 0, 0.5f}));
    ASSERT_TRUE(m->mainTexture);
    EXPECT_EQ(m->mainTexture, a.texture("pictures/red.png"));
    EXPECT_EQ(m->name, "materials/red.json");
}

TEST(Assets, BundledFontsAreAccepted) {
    host::Assets a(STACKSERVE_CONTENT_DIR);
    for (const char* f : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf", "fonts/DroidSansFallbackFull.ttf"})
        EXPECT_EQ(a.font(f)->path, f);
}

TEST(Assets, BadFilesAreRefusedNamingThePath) {
    struct Case {
        const char* what;
        std::function<void(host::Assets&)> load;
        const char* message;
    };
    std::vector<Case> cases = {
        {"missing picture", [](auto& a) { a.texture("pictures/nope.png"); }, "pictures/nope.png: cannot open file"},
        {"damaged picture", [](auto& a) { a.texture("pictures/broken.png"); }, "pictures/broken.png: not a readable PNG"},
        {"text as sound", [](auto& a) { a.audioClip("sounds/not_a_sound.wav"); }, "sounds/not_a_sound.wav: not a WAV file"},
        {"text as font", [](auto& a) { a.font("not_a_font.ttf"); }, "not_a_font.ttf: not a TrueType/OpenType font"},
        {"missing font", [](auto& a) { a.font("fonts/nope.ttf"); }, "fonts/nope.ttf: cannot open file"},
        {"material key", [](auto& a) { a.material("materials/bad_key.json"); }, "materials/bad_key.json: unknown key \"colour\""},
        {"material json", [](auto& a) { a.material("pictures/red.png"); }, "pictures/red.png: bad JSON"},
        // Asset paths stay inside the content folder, and name files: a device would never end.
        {"absolute path", [](auto& a) { a.texture("/dev/zero"); }, "/dev/zero: an absolute path (paths are relative to the content folder)"},
        {"path leaving", [](auto& a) { a.audioClip("sounds/../../app/x.wav"); }, "sounds/../../app/x.wav: leaves the content folder"},
        {"folder as picture", [](auto& a) { a.texture("pictures"); }, "pictures: is a folder, not a file"},
        {"empty path", [](auto& a) { a.font(""); }, ": empty path"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = assets();
        try {
            c.load(a);
            ADD_FAILURE() << "accepted";
        } catch (const host::AssetError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

// A link inside the content folder may lead elsewhere inside it, never out of it.
TEST(Assets, LinksAreFollowedOnlyWithinTheContentFolder) {
    namespace fs = std::filesystem;
    testkit::TempFolder folder("assets");
    fs::path root = folder.folder();
    fs::create_directories(root / "content/pictures");
    fs::copy_file(fs::path(hosttest::kContent) / "pictures/red.png", root / "content/pictures/red.png");
    fs::copy_file(fs::path(hosttest::kContent) / "pictures/red.png", root / "outside.png");
    fs::create_symlink("red.png", root / "content/pictures/inside.png");
    fs::create_symlink(root / "outside.png", root / "content/pictures/escape.png");
    fs::create_directory_symlink(root, root / "content/pictures/up");  // a folder link out, not a file
    fs::create_directory_symlink(root / "content", root / "linked");   // the folder itself through a link
    host::Assets a((root / "content").string());
    EXPECT_EQ(a.texture("pictures/inside.png")->width, a.texture("pictures/red.png")->width);
    EXPECT_EQ(host::Assets((root / "linked").string()).texture("pictures/inside.png")->width, 4);
    for (const char* out : {"pictures/escape.png", "pictures/up/outside.png", "pictures/up/missing/x.png"}) {
        SCOPED_TRACE(out);
        try {
            a.texture(out);
            ADD_FAILURE() << "a link out of the content folder was followed";
        } catch (const host::AssetError& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string(out) + ": leaves the content folder"));
        }
    }
    fs::remove_all(root);
}

// The path is checked, then opened: a link swapped in between leads the open out of the folder.
// What was opened is checked again on the open file, so the swap is caught.
TEST(Assets, ALinkSwappedInBetweenTheCheckAndTheOpenIsRefusedOnTheOpenedFile) {
    namespace fs = std::filesystem;
    testkit::TempFolder folder("assets");
    fs::path root = folder.folder();
    fs::create_directories(root / "content/pictures");
    fs::copy_file(fs::path(hosttest::kContent) / "pictures/red.png", root / "content/pictures/swap.png");
    fs::copy_file(fs::path(hosttest::kContent) / "pictures/red.png", root / "outside.png");
    fs::create_directory_symlink(root / "content", root / "linked");
    host::Assets a((root / "content").string());
    std::string checked = a.resolve("pictures/swap.png");  // a plain file when checked
    fs::remove(root / "content/pictures/swap.png");
    fs::create_symlink(root / "outside.png", root / "content/pictures/swap.png");
    try {
        host::readFileBounded(checked, host::kAssetFileLimit, SIZE_MAX, a.canonicalFolder());
        ADD_FAILURE() << "the swapped-in link was followed out of the folder";
    } catch (const host::FileReadError& e) {
        EXPECT_STREQ(e.what(), "leaves the content folder (through .. or a link)");
    }
    EXPECT_THAT([&] { a.texture("pictures/swap.png"); }, ::testing::Throws<host::AssetError>());
    // A content folder reached through a link is the folder it leads to: its files open as before.
    fs::remove(root / "content/pictures/swap.png");
    fs::copy_file(root / "outside.png", root / "content/pictures/swap.png");
    host::Assets throughLink((root / "linked").string());
    EXPECT_EQ(host::readFileBounded(throughLink.resolve("pictures/swap.png"), host::kAssetFileLimit, 4, throughLink.canonicalFolder()),
              "\x89PNG");
}

// Each folder is checked once for links, and files are then opened below the folder itself: a
// folder that becomes a link out after its first file was read must still not lead a read out.
TEST(Assets, AFolderSwappedForALinkOutAfterItsFirstFileIsRefusedOnTheOpen) {
    namespace fs = std::filesystem;
    testkit::TempFolder folder("assets");
    fs::path root = folder.folder();
    fs::create_directories(root / "content/pictures");
    fs::create_directories(root / "elsewhere");
    fs::copy_file(fs::path(hosttest::kContent) / "pictures/red.png", root / "content/pictures/red.png");
    fs::copy_file(fs::path(hosttest::kContent) / "pictures/red.png", root / "elsewhere/red.png");
    host::Assets a((root / "content").string());
    EXPECT_EQ(a.read("pictures/red.png", host::kAssetFileLimit, 4), "\x89PNG");
    fs::rename(root / "content/pictures", root / "content/pictures_before");
    fs::create_directory_symlink(root / "elsewhere", root / "content/pictures");
    for (int tries = 0; tries < 2; ++tries) {  // the second after the first refusal
        try {
            a.read("pictures/red.png", host::kAssetFileLimit);
            ADD_FAILURE() << "the read followed the folder's link out of the content folder";
        } catch (const host::AssetError& e) {
            EXPECT_THAT(e.what(), HasSubstr("pictures/red.png: leaves the content folder"));
        }
    }
    fs::remove_all(root);
}

// PNG files made up here: a header for a picture of `width` x `height`, the chunks given before
// the image data (type and data each), an image-data chunk that holds nothing and the end.
std::string be32(std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string pngChunk(const std::string& typeAndData) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : typeAndData) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return be32(std::uint32_t(typeAndData.size() - 4)) + typeAndData + be32(~c);
}
std::string madePng(std::uint32_t width, std::uint32_t height, const std::vector<std::string>& before = {}) {
    std::string png = "\x89PNG\r\n\x1a\n" + pngChunk("IHDR" + be32(width) + be32(height) + std::string{8, 6, 0, 0, 0});
    for (const std::string& c : before) png += pngChunk(c);
    return png + pngChunk("IDAT") + pngChunk("IEND");
}

// A few bytes of PNG header may claim a picture of any size; decoding one would take gigabytes.
TEST(Assets, APictureLargerThanTheLimitIsRefusedBeforeItIsDecoded) {
    namespace fs = std::filesystem;
    testkit::TempFolder folder("assets");
    fs::path root = folder.folder();
    std::ofstream(root / "huge.png", std::ios::binary) << madePng(100000, 100000);
    host::Assets a(root.string());
    try {
        a.texture("huge.png");
        ADD_FAILURE() << "accepted";
    } catch (const host::AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("huge.png: picture of 100000 x 100000 pixels is larger than the limit of 8192 x 8192"));
    }
    fs::remove_all(root);
}

// A run that draws nothing reads only the start of each picture: it must know the same sizes and
// refuse the same files with the same words as a run that keeps the pixels.
TEST(Assets, PicturesReadForTheirSizeAloneMatchPicturesReadWhole) {
    std::string damagedHeader = madePng(4, 3);
    damagedHeader[29] ^= 0x55;  // a byte of the header's checksum
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"the game's own", ""},
        {"a short header", madePng(4, 3)},
        {"text before the image data, past the first kilobyte", madePng(5, 7, {"tEXt" + std::string("Comment") + '\0' + std::string(3000, 'x')})},
        {"a damaged header", damagedHeader},
        {"too large", madePng(100000, 100000)},
        {"cut inside the header", madePng(4, 3).substr(0, 20)},
    };
    namespace fs = std::filesystem;
    testkit::TempFolder folder("assets");
    fs::path root = folder.folder();
    fs::copy_file(fs::path(hosttest::kContent) / "pictures/red.png", root / "case0.png");
    for (std::size_t i = 1; i < std::size(cases); ++i)
        std::ofstream(root / ("case" + std::to_string(i) + ".png"), std::ios::binary) << cases[i].file;
    auto outcome = [&](std::size_t i, bool pixels) {
        host::Assets a(root.string());
        if (!pixels) a.skipPicturePixels();
        try {
            host::TextureRef t = a.texture("case" + std::to_string(i) + ".png");
            if (!pixels) {
                EXPECT_TRUE(t->pixels().empty()) << "pixels kept where none are drawn";
            }
            return std::to_string(t->width) + " x " + std::to_string(t->height);
        } catch (const host::AssetError& e) {
            return std::string("refused: ") + e.what();
        }
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(outcome(i, false), outcome(i, true));
    }
    EXPECT_EQ(outcome(2, false), "5 x 7");
    EXPECT_THAT(outcome(3, false), HasSubstr("refused: case3.png: not a readable PNG picture"));
    fs::remove_all(root);
}

}  // namespace

// A plain path (names and single slashes) is opened straight below the content folder without
// being resolved first; what it reads or refuses, and the message, are the checked way's (which
// a "./" in front of the same path takes).
TEST(Assets, APlainPathIsReadAndRefusedAsTheCheckedWayReadsIt) {
    auto outcome = [](const std::string& path, std::size_t limit, std::size_t firstBytes) {
        auto a = assets();
        std::size_t size = 0;
        std::string said;
        try {
            said = a.read(path, limit, firstBytes, &size) + " (whole file " + std::to_string(size) + " bytes)";
        } catch (const host::AssetError& e) {
            said = e.what();
        }
        if (said.starts_with("./")) said.erase(0, 2);
        for (auto at = said.find("/./"); at != std::string::npos; at = said.find("/./")) said.erase(at, 2);
        return said;
    };
    struct Case {
        const char* path;
        std::size_t limit, firstBytes;
    };
    for (const Case& c : {Case{"materials/red.json", 1u << 20, SIZE_MAX}, Case{"materials/red.json", 1u << 20, 5},
                          Case{"materials/red.json", 4, SIZE_MAX}, Case{"pictures", 1u << 20, SIZE_MAX},
                          Case{"pictures/nope.png", 1u << 20, SIZE_MAX}, Case{"materials/red.json/x", 1u << 20, SIZE_MAX}}) {
        SCOPED_TRACE(std::string(c.path) + ", limit " + std::to_string(c.limit));
        const std::string plain = outcome(c.path, c.limit, c.firstBytes);
        EXPECT_EQ(plain, outcome(std::string("./") + c.path, c.limit, c.firstBytes));
        EXPECT_THAT(plain, ::testing::Not(HasSubstr("/./")));
    }
}
