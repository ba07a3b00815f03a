// The recording format: what is written reads back the same, and every kind of bad file (cut,
// damaged, oversized, of another version, hand-made with a matching checksum) is refused with
// the file and the place named, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/recording.h"

namespace {

using host::Recording;
using host::RecordingEncoder;
using host::RecordingError;

// Fills the optional parts of the format at least once, so the round trip below covers them and
// the other tests can start from it and strip what they don't want. ReadsBackWhatWasWritten
// repeats several header values and the frame count of 2 as literals, so a change here has to be
// made there too.
Recording sample() {
    Recording r;
    // The seed has its top bit set, so it comes back right only if all 64 bits are kept as
    // unsigned.
    r.header = {"1.2.3", "00ff00ff00ff00ff", 0xfedcba9876543210ull, 844, 390, "Game", "browser", "zh"};
    // One setting for each kind of value: text, whole number, fraction, and a name with no value,
    // which must come back as nullopt and not vanish from the list.
    r.startingSettings = {{"gameMode", std::string("CAREER")}, {"careerLevelID", 3}, {"volume", 0.5f}, {"guideSeen", std::nullopt}};
    r.loadLog = {{host::LogLevel::Debug, "Goal card: Earn 400 coins"}};
    host::RecordedFrame f;
    f.delta = 1.0 / 60;
    f.input.mousePosition = {100.5f, 200.25f};
    f.input.mouseDown = f.input.mouseHeld = true;
    f.input.touches = {{host::TouchPhase::Began, {100.5f, 200.25f}}, {host::TouchPhase::Stationary, {5, 6}}};
    // The quotes here and the tab in the log below show that text is carried as it is, whatever
    // characters it holds.
    f.messages = {{"Platform", "OnVideoAdReward", "{\"status\":1}"}};
    f.log = {{host::LogLevel::Warning, "line one"}, {host::LogLevel::Error, "tab\there"}};
    r.frames.push_back(f);
    host::RecordedFrame g;  // same frame time and position: not written again, read from before
    g.delta = f.delta;
    g.input.mousePosition = f.input.mousePosition;
    g.input.mouseUp = true;
    // Different keys go down and up, so a reader that mixed up the two arrays would be noticed.
    g.input.keyDown[int(host::Key::Escape)] = true;
    g.input.keyUp[int(host::Key::P)] = true;
    g.input.suspended = true;
    g.screen = std::pair{390, 844};
    g.testerWrites = {{"coins", 100}};
    g.windowEvents = {host::WindowEvent::Hidden};
    // The digest is set by hand and not built with add(), so the round trip tests that it is
    // stored, not how it is computed.
    g.digest = host::LogDigest{3, 0x1234};
    g.sceneLoaded = "Menu";
    r.frames.push_back(g);
    r.end = host::RecordingEnd{host::LogDigest{3, 0x1234}, {{"coins", 250}, {"Level-1", 39.5f}}, 1};
    return r;
}

// An ASSERT in here returns from this helper alone; the caller's loop goes on to its remaining
// checks.
void expectSameInput(const host::InputState& a, const host::InputState& b) {
    EXPECT_EQ(a.mouseDown, b.mouseDown);
    EXPECT_EQ(a.mouseHeld, b.mouseHeld);
    EXPECT_EQ(a.mouseUp, b.mouseUp);
    EXPECT_EQ(a.mousePosition, b.mousePosition);
    // Compares indexes 0 to 2; a key with a higher index would need this bound and the next one
    // raised.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a.keyDown[k], b.keyDown[k]) << k;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a.keyUp[k], b.keyUp[k]) << k;
    EXPECT_EQ(a.suspended, b.suspended);
    // Must be fatal: the loop below indexes b by a's size.
    ASSERT_EQ(a.touches.size(), b.touches.size());
    for (std::size_t i = 0; i < a.touches.size(); ++i) {
        EXPECT_EQ(a.touches[i].phase, b.touches[i].phase);
        EXPECT_EQ(a.touches[i].position, b.touches[i].position);
    }
}

TEST(Recording, ReadsBackWhatWasWritten) {
    Recording r = sample();
    Recording back = host::parseRecording(host::encodeRecording(r), "r.ssrec");
    EXPECT_EQ(back.header.gameVersion, "1.2.3");
    EXPECT_EQ(back.header.contentDigest, r.header.contentDigest);
    EXPECT_EQ(back.header.seed, r.header.seed);
    EXPECT_EQ(back.header.screenWidth, 844);
    EXPECT_EQ(back.header.screenHeight, 390);
    EXPECT_EQ(back.header.firstScene, "Game");
    EXPECT_EQ(back.header.recordedBy, "browser");
    EXPECT_EQ(back.header.language, "zh");
    EXPECT_EQ(back.startingSettings, r.startingSettings);
    EXPECT_EQ(back.loadLog, r.loadLog);
    // Stops the test before the loop indexes a frame that was not read back.
    ASSERT_EQ(back.frames.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto &a = r.frames[i], &b = back.frames[i];
        // Exact comparison on purpose: 1.0 / 60 has no exact binary form, so a frame time stored
        // at lower precision would fail here.
        EXPECT_EQ(a.delta, b.delta);
        expectSameInput(a.input, b.input);
        EXPECT_EQ(a.screen, b.screen);
        EXPECT_EQ(a.testerWrites, b.testerWrites);
        EXPECT_EQ(a.messages, b.messages);
        EXPECT_EQ(a.windowEvents, b.windowEvents);
        EXPECT_EQ(a.log, b.log);
        EXPECT_EQ(a.digest, b.digest);
        EXPECT_EQ(a.sceneLoaded, b.sceneLoaded);
    }
    ASSERT_TRUE(back.end);
    EXPECT_EQ(back.end->log, r.end->log);
    EXPECT_EQ(back.end->saved, r.end->saved);
    EXPECT_EQ(back.end->reportFrom, 1);
}

// A game that dies between two frames leaves whole blocks: they play, without an end.
TEST(Recording, ACrashBetweenFramesKeepsTheFramesBefore) {
    // The end is dropped before both encodings, so neither has one. Encoding again with one frame
    // fewer gives the file as it stands when the second frame's block was never written. A file
    // that stops inside a block is another matter: it is refused as cut short in the bad-file
    // cases.
    Recording r = sample();
    r.end.reset();
    std::string whole = host::encodeRecording(r);
    r.frames.pop_back();
    std::string firstFrameOnly = host::encodeRecording(r);
    Recording back = host::parseRecording(firstFrameOnly, "r.ssrec");
    EXPECT_EQ(back.frames.size(), 1u);
    EXPECT_FALSE(back.end);
    EXPECT_EQ(host::parseRecording(whole, "r.ssrec").frames.size(), 2u);
}

// Five minutes of a finger held and moved every frame at 60 frames a second, each frame with a
// log line: well under 1 MB.
TEST(Recording, FiveMinutesOfDraggingStayWellUnderAMegabyte) {
    Recording r = sample();
    r.frames.clear();
    // 18000 frames against a limit of 1000000 bytes leaves about 55 bytes a frame, block framing
    // included.
    for (int i = 0; i < 5 * 60 * 60; ++i) {
        host::RecordedFrame f;
        // i % 7 differs between neighbouring frames, as does the position below, so no frame can
        // save space by reusing the time or point of the one before.
        f.delta = 1.0 / 60 + (i % 7) * 1e-4;  // a window's frame times vary
        f.input.mouseHeld = true;
        f.input.mousePosition = {float(i % 1280), float(i % 720)};
        f.input.touches = {{host::TouchPhase::Moved, f.input.mousePosition}};
        // One frame in 60 logs a line, 300 lines in the whole recording.
        if (i % 60 == 0) f.log = {{host::LogLevel::Debug, "Order is correct."}};
        r.frames.push_back(f);
    }
    EXPECT_LT(host::encodeRecording(r).size(), 1000000u);
}

// Appends one hand-made block to a valid opening without frames or end. blockOf wraps the records
// as a proper block, so the parser gets past the checksum and has to judge the records themselves.
std::string withFrameBlock(std::string records) {
    Recording r = sample();
    r.frames.clear();
    r.end.reset();
    return host::encodeRecording(r) + RecordingEncoder::blockOf(records);
}

// Takes numbers because a string literal converted to std::string stops at its first zero byte,
// and most of these blocks contain zeros. Values up to 255 each become one byte.
std::string raw(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += char(b);
    return s;
}

// `says` is a fragment to be found anywhere in the error message, so the wording around it may
// change freely.
struct BadFile {
    const char* what;
    std::string bytes;
    const char* says;
};

TEST(Recording, BadFilesAreRefusedWithThePlaceNamed) {
    const std::string good = host::encodeRecording(sample());
    std::string flipped = good;
    // Flips a single bit in the middle of the file; the lengths stay as they were, so the checksum
    // has to catch it.
    flipped[flipped.size() / 2] ^= 0x10;
    // The 40 bytes added are the file's own first ones after the opening mark, placed where
    // nothing may follow.
    std::string afterEnd = good + good.substr(RecordingEncoder::start().size(), 40);
    // Doubles are written low byte first: 1.0 is 0x3FF0000000000000, so 0xf0, 0x3f come last.
    // Setting the sign bit turns 0x3f into 0xbf, giving -1.0 below.
    const std::string f64One = raw({0, 0, 0, 0, 0, 0, 0xf0, 0x3f});  // 1.0
    const std::string f64Minus = raw({0, 0, 0, 0, 0, 0, 0xf0, 0xbf});
    // Two floats, low byte first: x is 0x7FC00000, a NaN, and y is 0.
    const std::string nanPoint = raw({0, 0, 0xc0, 0x7f, 0, 0, 0, 0});
    // A frame record is "F", a flag byte, then the fields the flags announce: 16 the frame time, 8
    // the pointer position, 32 the keys, 64 the touches. "Eleven fingers" has flags 80, eight
    // bytes of time, then a count of 11. In "a text longer than its block" the length says 100 but
    // 3 bytes follow. The oversized file is nothing but 'S' and still must be refused for its
    // size, so size is checked before the opening mark.
    const BadFile cases[] = {
        {"empty", "", "does not start with SSREPLAY"},
        {"another file", "PNG\x0d\x0a rest", "does not start with SSREPLAY"},
        {"a later format", std::string("SSREPLAY") + char(2), "format version 2; this game reads version 1"},
        {"magic only", RecordingEncoder::start(), "has no header"},
        {"cut inside a block", good.substr(0, good.size() - 3), "cut short"},
        {"cut inside the length", good.substr(0, RecordingEncoder::start().size()) + "\xff", "cut short"},
        {"a damaged byte", flipped, "checksum does not match"},
        {"data after the end", afterEnd, "data after the recording's end"},
        {"a frame before the header", RecordingEncoder::start() + RecordingEncoder::blockOf("F" + raw({16}) + f64One),
         "the first block is not a header"},
        {"unknown record", withFrameBlock("F" + raw({16}) + f64One + "?"), "unknown record"},
        {"unknown frame flag", withFrameBlock("F" + raw({0x90}) + f64One), "unknown flags"},
        {"no frame time", withFrameBlock("F" + raw({0})), "does not say its frame time"},
        {"negative frame time", withFrameBlock("F" + raw({16}) + f64Minus), "frame time out of range"},
        {"eleven fingers", withFrameBlock("F" + raw({16 | 64}) + f64One + raw({11})), "touch count 11 is more than 10"},
        {"touch phase", withFrameBlock("F" + raw({16 | 64}) + f64One + raw({1, 9})), "unknown phase"},
        {"a screen point that is not a number", withFrameBlock("F" + raw({16 | 8}) + f64One + nanPoint), "screen point"},
        {"a text longer than its block", withFrameBlock("F" + raw({16}) + f64One + "L" + raw({0, 100}) + "abc"),
         "runs past its block"},
        {"a number past ten bytes", withFrameBlock("Z" + std::string(11, '\xff')), "past ten bytes"},
        {"a block without its frame", withFrameBlock("L" + raw({0, 1}) + "x"), "without its frame"},
        {"two frames", withFrameBlock("F" + raw({16}) + f64One + "F" + raw({0})), "second frame"},
        {"a key out of range", withFrameBlock("F" + raw({16 | 32}) + f64One + raw({0x80})), "unknown key"},
        {"a screen of 0 pixels", withFrameBlock("F" + raw({16}) + f64One + "Z" + raw({0, 5})), "0 pixels"},
        {"an oversized file", std::string(host::kMaxRecordingBytes + 1, 'S'), "a recording is at most 64 MB"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            host::parseRecording(c.bytes, "bad.ssrec");
            // Not fatal, so one accepted file does not hide the results of the cases after it.
            ADD_FAILURE() << "accepted";
        } catch (const RecordingError& e) {
            std::string what = e.what();
            // rfind from position 0 matches at the very start only: the message must open with the
            // file's name.
            EXPECT_EQ(what.rfind("bad.ssrec:", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

// Where a frame's block is refused, the message says which frame and which byte.
TEST(Recording, AnErrorNamesTheFrameAndByte) {
    // A frame time of -1.0 in the first frame block; the message counts frames from 1.
    std::string bytes = withFrameBlock("F" + raw({16}) + raw({0, 0, 0, 0, 0, 0, 0xf0, 0xbf}));
    try {
        host::parseRecording(bytes, "bad.ssrec");
        FAIL();
    } catch (const RecordingError& e) {
        // The byte number itself is left out of the match, since it moves with the size of
        // sample()'s header and settings.
        EXPECT_NE(std::string(e.what()).find("bad.ssrec: frame 1, byte "), std::string::npos) << e.what();
    }
}

// The first argument of add is the frame: the same text in frame 5 and frame 6 must give different
// digests. An empty line still changes the digest and raises the count to 2.
TEST(Recording, TheLogDigestFollowsEveryLineAndItsFrame) {
    host::LogDigest a, b, c;
    a.add(5, {host::LogLevel::Debug, "x"});
    b.add(5, {host::LogLevel::Debug, "x"});
    c.add(6, {host::LogLevel::Debug, "x"});
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    b.add(5, {host::LogLevel::Debug, ""});
    EXPECT_NE(a, b);
    EXPECT_EQ(b.lines, 2);
}

// The digest follows what decides play (scenes, strings, sounds...), not how things look: the
// browser's package has the fonts cut and the pictures recompressed, and its recordings must
// replay on the desktop's content folder.
TEST(Recording, TheContentDigestFollowsWhatDecidesPlayNotTheLooks) {
    namespace fs = std::filesystem;
    // random_seed() is 0 unless the tests are shuffled, so the name is often the same from run to
    // run. Leftovers of an interrupted run have to be removed first, or their files would enter
    // the digest.
    fs::path dir = fs::temp_directory_path() / ("stackserve-digest-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    auto write = [&](const std::string& file, const std::string& bytes) {
        fs::create_directories((dir / file).parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before a digest is taken. Writing the same path again replaces the old content.
        std::ofstream(dir / file, std::ios::binary) << bytes;
    };
    write("scenes/Menu.json", "{\"objects\": []}");
    write("fonts/a.ttf", "full font");
    write("pictures/screens/coin.png", "picture as drawn");
    const std::string before = host::contentDigest(dir.string());
    EXPECT_EQ(host::contentDigest(dir.string() + "/"), before);  // however the folder is spelled

    // Both replacements differ from the first versions in length as well as in bytes, so neither
    // may count for fonts and pictures.
    write("fonts/a.ttf", "cut font");
    write("pictures/screens/coin.png", "same picture, fewer bytes");
    EXPECT_EQ(host::contentDigest(dir.string()), before);

    write("scenes/Menu.json", "{\"objects\": [{}]}");
    const std::string changed = host::contentDigest(dir.string());
    EXPECT_NE(changed, before);
    write("sounds/tap.wav", "");  // a new file counts by its path even when empty
    // Compared with `changed`, not `before`: the scene edit alone already makes it differ from
    // `before`, which would prove nothing about the new file.
    EXPECT_NE(host::contentDigest(dir.string()), changed);
    fs::remove_all(dir);
}

}  // namespace
