// Recordings of play: what a run started from and, frame by frame, what it was given (the frame
// time, the input, the platform's reports, the tester's setting writes) and what it logged, so
// that a run can be played again and checked line for line (docs/replays.md).
//
// The file is a row of blocks, each written and flushed as soon as its frame has run, so that a
// game that dies keeps every frame before it. A block is its length (LEB128), its records and a
// 32-bit checksum of them. The first block holds the header and what the first scene's load
// read and logged; every later block is one frame, or the end (the final log digest and the
// values the game saved). A record is one tag byte and its fields; numbers are LEB128 or
// little-endian IEEE floats, texts a length and UTF-8 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/input.h"
#include "host/log.h"
#include "host/settings_store.h"

namespace host {

inline constexpr std::uint32_t kRecordingVersion = 1;
inline constexpr std::size_t kMaxRecordingBytes = std::size_t(64) << 20;
inline constexpr long kLogDigestEvery = 50;  // frames between two log digests
inline constexpr std::string_view kRecordingMagic = "SSREPLAY";
inline constexpr std::string_view kRecordingSuffix = ".ssrec";

// A stored value as the game read it or saved it; no value: the key was absent.
struct RecordedSetting {
    std::string key;
    std::optional<SettingsBatch::Value> value;
    bool operator==(const RecordedSetting&) const = default;
};

struct RecordedMessage {
    std::string object, method, argument;
    bool operator==(const RecordedMessage&) const = default;
};

struct RecordedLine {
    LogLevel level = LogLevel::Debug;
    std::string message;
    bool operator==(const RecordedLine&) const = default;
};
std::string lineText(long frame, const RecordedLine& line);  // "FRAME<TAB>LEVEL<TAB>MESSAGE"

// A running digest of a log: the lines so far and a hash of their text.
struct LogDigest {
    long lines = 0;
    std::uint64_t value = 0xcbf29ce484222325ull;
    void add(long frame, const RecordedLine& line);
    std::string text() const;  // 16 hex digits
    bool operator==(const LogDigest&) const = default;
};

// What the window was doing; the game does not react to these, a bug report shows them.
enum class WindowEvent : std::uint8_t { FocusLost, FocusGained, Hidden, Shown };
const char* windowEventName(WindowEvent e);

struct RecordingHeader {
    std::string gameVersion;
    std::string contentDigest;
    std::uint64_t seed = 1;
    int screenWidth = 1280, screenHeight = 720;
    std::string firstScene;
    std::string recordedBy;  // "window", "browser", "headless" or "autoplayer"
    std::string language;    // the texts' language as the run started (the game may choose another)
};

struct RecordedFrame {
    double delta = 0.02;
    InputState input;
    std::optional<std::pair<int, int>> screen;  // the screen's size from this frame on
    std::vector<RecordedSetting> testerWrites;  // written before this frame, by the tester
    std::vector<RecordedMessage> messages;      // delivered at the start of this frame
    std::vector<WindowEvent> windowEvents;      // before this frame
    std::vector<RecordedLine> log;              // what the frame logged
    std::optional<LogDigest> digest;            // the whole log's, after this frame
    std::string sceneLoaded;                    // a scene this frame loaded at its end
};

struct RecordingEnd {
    LogDigest log;
    std::vector<RecordedSetting> saved;  // the final value of every key the game wrote
    long reportFrom = -1;  // a bug report: the frame its last minute starts after; -1: none
};

// One line on how a recorded run ended: "N lines, digest D; saved KEY=VALUE, ..." (the replays'
// list of digests shows it, so that a change of the rules shows which runs it changed).
std::string endSummary(const RecordingEnd& end);
std::string settingValueText(const std::optional<SettingsBatch::Value>& value);  // 12, 0.5, "text", <absent>

struct Recording {
    RecordingHeader header;
    std::vector<RecordedSetting> startingSettings;  // each key as first read, in that order
    std::vector<RecordedLine> loadLog;              // the first scene's load
    std::vector<RecordedFrame> frames;              // frame N is frames[N - 1]
    std::optional<RecordingEnd> end;                // none: the game stopped while recording
};

// "FILE: byte N (frame F): what is wrong".
struct RecordingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads a whole recording; throws RecordingError for anything but a sound one.
Recording parseRecording(std::string_view bytes, const std::string& name);
// Reads the file: refused unless it is a regular file of at most kMaxRecordingBytes.
Recording loadRecording(const std::string& path);

// Builds the bytes of a recording one block at a time.
class RecordingEncoder {
public:
    // Records go into the block being built; take() closes it and returns its bytes.
    void header(const RecordingHeader& h);
    void startingSetting(const RecordedSetting& s);
    void testerWrite(const RecordedSetting& s);
    void frame(double delta, const InputState& input);
    void screen(int width, int height);
    void message(const RecordedMessage& m);
    void windowEvent(WindowEvent e);
    void line(const RecordedLine& l);
    void digest(const LogDigest& d);
    void sceneLoaded(const std::string& name);
    void end(const RecordingEnd& e);
    std::string take();
    bool empty() const { return block_.empty(); }
    // A block of these record bytes: length, bytes, checksum.
    static std::string blockOf(std::string_view records);
    // The start of every recording: the format's magic and version.
    static std::string start();

private:
    void setting(char tag, const RecordedSetting& s);
    std::string block_;
    InputState last_;  // the previous frame's input: a position is written when it changes
    double lastDelta_ = -1;
};

// The bytes of a whole recording (every starting setting in its first block).
std::string encodeRecording(const Recording& recording);

// A 64-bit digest of a content folder: every regular file's path (relative, '/'-separated,
// sorted) and bytes, but for the fonts and the pictures: the web build ships the fonts cut to
// the characters the game writes and the pictures recompressed, and they change only how things
// look. The same files give the same digest everywhere.
std::string contentDigest(const std::string& dir);

}  // namespace host
