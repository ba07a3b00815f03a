/*
 * Turns a run into compact bytes and reads such bytes back, refusing what does not fit the format.
 * After the magic and a version come blocks, each a length, a payload of records and a checksum; a
 * record is a tag letter and its fields. RecordingEncoder gathers records in block_ until take()
 * closes the block, and Parse walks the blocks: the header with the first scene's load, one block
 * for each frame, then perhaps an end. Fields are not named in the bytes, so writer and reader
 * must keep the same order and widths. The digests here let logs and content folders be compared
 * by a short text.
 */
#include "host/recording.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/fields.h"
#include "host/file_read.h"

namespace host {
namespace {

// Bounds of what a sound recording holds; anything beyond is a damaged or hand-made file.
constexpr int kMaxTouches = 10;
// The encoder clamps to these limits and the reader refuses what lies beyond them, so the two
// sides must change together.
constexpr float kMaxCoordinate = 1e6f;
constexpr double kMaxDelta = 10;
constexpr int kMaxScreenSide = 16384;

// The letters are stored in the file: changing one makes recordings already written unreadable,
// and a new record needs a letter of its own.
enum Tag : char {
    kHeader = 'H',
    kStartingSetting = 'S',
    kTesterWrite = 'T',
    kFrame = 'F',
    kScreen = 'Z',
    kMessage = 'M',
    kWindow = 'W',
    kLine = 'L',
    kDigest = 'D',
    kScene = 'C',
    kEnd = 'E',
};

// Bits of the byte that opens a frame record. The first three are the button's state itself; the
// others say which optional fields follow, and these come in the order delta, position, keys,
// touches, which is not the order of the bits. The bit 0x80 is unused and readFrame() refuses it.
enum FrameFlag : std::uint8_t {
    kMouseDown = 1,
    kMouseHeld = 2,
    kMouseUp = 4,
    kPosition = 8,
    kDelta = 16,
    kKeys = 32,
    kTouches = 64,
};
// In the keys byte beside the three keys' down and up bits: the frame told of a suspension.
constexpr std::uint8_t kSuspended = 0x40;

std::uint32_t checksum(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    // unsigned char matters: where char is signed, bytes from 0x80 up would be sign-extended and
    // give another sum.
    for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
    return h;
}

std::string hex16(std::uint64_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string s(16, '0');
    // Fills from the last digit, four bits at a time, and keeps leading zeros, so the text has 16
    // characters for any value: 0x2f gives fourteen zeros and then "2f".
    for (int i = 15; i >= 0; --i, v >>= 4) s[std::size_t(i)] = digits[v & 15];
    return s;
}

// --- writing ------------------------------------------------------------------------------------

void putVarint(std::string& out, std::uint64_t v) {
    // Seven bits to a byte, lowest first, with the high bit set while more follow. 300 becomes AC
    // 02: its low seven bits are 2C, plus 80, and the rest is 2. Zero still takes one byte.
    while (v >= 0x80) {
        out += char(std::uint8_t(v) | 0x80);
        v >>= 7;
    }
    out += char(v);
}

// The bits of a float or an int of 4 or 8 bytes (memcpy: the web build's library has no bit_cast).
template <class T>
using BitsOf = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
template <class To, class From>
To sameBits(From v) {
    static_assert(sizeof(To) == sizeof(From));
    To out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

template <class T>
void putRaw(std::string& out, T v) {
    auto bits = sameBits<BitsOf<T>>(v);
    // Lowest byte first by shifting, so the file does not depend on the machine's byte order: the
    // 32-bit number 1 is written 01 00 00 00.
    for (std::size_t i = 0; i < sizeof(T); ++i) out += char(std::uint8_t(bits >> (8 * i)));
}

void putText(std::string& out, std::string_view s) {
    // The length counts bytes and there is no terminator, so a text may be empty or hold zero
    // bytes.
    putVarint(out, s.size());
    out += s;
}

// --- reading ------------------------------------------------------------------------------------

// Reads one block's fields; every failure names the byte it happened at.
class Reader {
public:
    // base is where `bytes` starts in the whole recording, so that offset() and fail() name a
    // place in the file and not in the block. The bytes are only viewed and must outlive the
    // reader.
    Reader(std::string_view bytes, std::size_t base, std::string where)
        : bytes_(bytes), base_(base), where_(std::move(where)) {}
    bool done() const { return at_ >= bytes_.size(); }
    std::size_t offset() const { return base_ + at_; }

    [[noreturn]] void fail(const std::string& what) const {
        throw RecordingError(where_ + " byte " + std::to_string(offset()) + ": " + what);
    }
    std::uint8_t byte() {
        if (done()) fail("the record ends early");
        return std::uint8_t(bytes_[at_++]);
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        // The shift runs 0, 7, up to 63, which is ten bytes; if the tenth still has its high bit
        // set, the loop ends and the number is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = byte();
            v |= std::uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a number runs on past ten bytes");
    }
    long count(long max, const char* what) {
        std::uint64_t v = varint();
        // Compared as unsigned before the cast, so that a huge number cannot turn into a negative
        // count.
        if (v > std::uint64_t(max)) fail(std::string(what) + " " + std::to_string(v) + " is more than " + std::to_string(max));
        return long(v);
    }
    template <class T>
    T raw() {
        BitsOf<T> bits = 0;
        // The reverse of putRaw(). byte() fails at the end of the block, so a value cut short does
        // not come back half read.
        for (std::size_t i = 0; i < sizeof(T); ++i) bits |= BitsOf<T>(byte()) << (8 * i);
        return sameBits<T>(bits);
    }
    float coordinate() {
        float v = raw<float>();
        // The test for finite is needed on its own, since a comparison with NaN is false and would
        // let it through.
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) fail("a screen point is out of range");
        return v;
    }
    std::string text() {
        std::uint64_t n = varint();
        // Compared with the bytes left, because at_ + n could wrap around for a huge n. at_ does
        // not pass the end, so the subtraction stays at zero or above.
        if (n > bytes_.size() - at_) fail("a text of " + std::to_string(n) + " bytes runs past its block");
        std::string s(bytes_.substr(at_, std::size_t(n)));
        at_ += std::size_t(n);
        return s;
    }

private:
    std::string_view bytes_;
    std::size_t base_;
    std::size_t at_ = 0;
    std::string where_;
};

RecordedSetting readSetting(Reader& in) {
    RecordedSetting s;
    s.key = in.text();
    if (s.key.empty()) in.fail("a setting without a key");
    // The type byte is the counterpart of RecordingEncoder::setting(): 0 leaves the value empty,
    // meaning the key was not in the store, and 1, 2 and 3 are an int, a float and a text.
    switch (in.byte()) {
        case 0: break;
        case 1: s.value = std::int32_t(in.raw<std::uint32_t>()); break;
        case 2: s.value = in.raw<float>(); break;
        case 3: s.value = in.text(); break;
        default: in.fail("a setting of an unknown type");
    }
    return s;
}

LogDigest readDigest(Reader& in) {
    LogDigest d;
    d.lines = in.count(1L << 40, "a line count");
    d.value = in.raw<std::uint64_t>();
    return d;
}

// Frame time and pointer position are stored only when they change, so a missing one is taken from
// the previous frame. Buttons, keys and touches are not carried over: without their flags they
// stay at their defaults.
void readFrame(Reader& in, RecordedFrame& f, const RecordedFrame* previous) {
    std::uint8_t flags = in.byte();
    if (flags & 0x80) in.fail("a frame with unknown flags");
    // The 0.02 does not reach a caller: with no previous frame, a record without kDelta fails
    // below.
    f.delta = previous ? previous->delta : 0.02;
    if (previous) f.input.mousePosition = previous->input.mousePosition;
    f.input.mouseDown = flags & kMouseDown;
    f.input.mouseHeld = flags & kMouseHeld;
    f.input.mouseUp = flags & kMouseUp;
    if (flags & kDelta) {
        f.delta = in.raw<double>();
        // Written as the negation of the valid range so that NaN, for which both comparisons are
        // false, is refused too.
        if (!(f.delta >= 0 && f.delta <= kMaxDelta)) in.fail("a frame time out of range (0 to 10 seconds)");
    } else if (!previous) {
        in.fail("the first frame does not say its frame time");
    }
    // The braces guarantee that x is read before y; the arguments of an ordinary function call
    // could be read in either order.
    if (flags & kPosition) f.input.mousePosition = {in.coordinate(), in.coordinate()};
    if (flags & kKeys) {
        std::uint8_t keys = in.byte();
        if (keys & 0x80) in.fail("an unknown key");
        for (int k = 0; k < 3; ++k) {
            // Bits 0 to 2 are keys going down and bits 3 to 5 the same keys going up: 0x11 means
            // key 0 went down and key 1 went up.
            f.input.keyDown[k] = keys & (1 << k);
            f.input.keyUp[k] = keys & (8 << k);
        }
        f.input.suspended = keys & kSuspended;
    }
    if (flags & kTouches) {
        long n = in.count(kMaxTouches, "a touch count");
        for (long i = 0; i < n; ++i) {
            std::uint8_t phase = in.byte();
            // Checked before the cast below, so that no TouchPhase outside the enum gets into the
            // frame.
            if (phase > std::uint8_t(TouchPhase::Ended)) in.fail("a touch of an unknown phase");
            f.input.touches.push_back({TouchPhase(phase), {in.coordinate(), in.coordinate()}});
        }
    }
}

// The parts of a recording as the blocks go by.
class Parse {
public:
    Parse(std::string_view bytes, const std::string& name) : bytes_(bytes), name_(name) {}

    Recording run() {
        if (bytes_.size() > kMaxRecordingBytes)
            throw RecordingError(name_ + ": " + std::to_string(bytes_.size()) + " bytes; a recording is at most " +
                                 std::to_string(kMaxRecordingBytes >> 20) + " MB");
        if (bytes_.substr(0, kRecordingMagic.size()) != kRecordingMagic)
            throw RecordingError(name_ + ": not a recording of this game (it does not start with " +
                                 std::string(kRecordingMagic) + ")");
        // This reader spans all the remaining bytes, but only the version is taken from it; its
        // offset then tells where the first block starts.
        Reader head(bytes_.substr(kRecordingMagic.size()), kRecordingMagic.size(), where());
        std::uint64_t version = head.varint();
        if (version != kRecordingVersion)
            throw RecordingError(name_ + ": a recording of format version " + std::to_string(version) +
                                 "; this game reads version " + std::to_string(kRecordingVersion));
        std::size_t at = head.offset();
        while (at < bytes_.size()) at = block(at);
        if (blocks_ == 0) throw RecordingError(name_ + ": the recording has no header");
        // Moves the result out, so run() is good for one call on each Parse.
        return std::move(r_);
    }

private:
    std::string where() const {
        return name_ + ":" + (blocks_ == 0 ? std::string(" header,") : " frame " + std::to_string(r_.frames.size() + (inFrame_ ? 0 : 1)) + ",");
    }

    // One block at `at`; returns where the next one starts.
    std::size_t block(std::size_t at) {
        if (r_.end) throw RecordingError(where() + " byte " + std::to_string(at) + ": data after the recording's end");
        // Looks for the last byte of the length before decoding it, so that a file that stops
        // inside the length is reported as cut short.
        std::size_t lengthEnd = at;
        while (lengthEnd < bytes_.size() && lengthEnd - at < 10 && (std::uint8_t(bytes_[lengthEnd]) & 0x80)) ++lengthEnd;
        if (lengthEnd == bytes_.size())
            throw RecordingError(where() + " byte " + std::to_string(at) + ": the recording is cut short inside a block's length");
        Reader len(bytes_.substr(at, 10), at, where());
        std::uint64_t size = len.varint();
        std::size_t body = len.offset();
        // Both tests subtract instead of adding, since a huge size could wrap a sum, and the first
        // keeps the second from going below zero. With 20 bytes left a size of 18 fails: only 2
        // remain for the 4-byte checksum.
        if (size > bytes_.size() - body || bytes_.size() - body - std::size_t(size) < 4)
            throw RecordingError(where() + " byte " + std::to_string(at) + ": the recording is cut short (a block of " +
                                 std::to_string(size) + " bytes and its checksum, with " +
                                 std::to_string(bytes_.size() - body) + " bytes left)");
        std::string_view payload = bytes_.substr(body, std::size_t(size));
        Reader sum(bytes_.substr(body + std::size_t(size), 4), body + std::size_t(size), where());
        // Comes before any record is read, so that damage is reported as damage and not as some
        // odd field further on.
        if (sum.raw<std::uint32_t>() != checksum(payload))
            throw RecordingError(where() + " byte " + std::to_string(at) +
                                 ": the block's checksum does not match (the file is damaged or was edited)");
        Reader in(payload, body, where());
        if (blocks_++ == 0)
            firstBlock(in);
        else
            laterBlock(in);
        return body + std::size_t(size) + 4;
    }

    void firstBlock(Reader& in) {
        // The fields that follow must be read in the order RecordingEncoder::header() writes them.
        if (in.done() || in.byte() != kHeader) in.fail("the first block is not a header");
        RecordingHeader& h = r_.header;
        h.gameVersion = in.text();
        h.contentDigest = in.text();
        h.seed = in.raw<std::uint64_t>();
        h.screenWidth = screenSide(in);
        h.screenHeight = screenSide(in);
        h.firstScene = in.text();
        h.recordedBy = in.text();
        h.language = in.text();
        if (h.firstScene.empty()) in.fail("the header names no scene");
        while (!in.done()) {
            char tag = char(in.byte());
            if (tag == kStartingSetting)
                r_.startingSettings.push_back(readSetting(in));
            else if (tag == kLine)
                r_.loadLog.push_back(line(in));
            else
                in.fail(std::string("a record '") + tag + "' where the first scene's load is recorded");
        }
    }

    static int screenSide(Reader& in) {
        // count() only has an upper bound, so 0 is refused separately.
        long v = in.count(kMaxScreenSide, "a screen side");
        if (v < 1) in.fail("a screen side of 0 pixels");
        return int(v);
    }

    static RecordedLine line(Reader& in) {
        RecordedLine l;
        std::uint8_t level = in.byte();
        if (level > std::uint8_t(LogLevel::Error)) in.fail("a log line of an unknown level");
        l.level = LogLevel(level);
        l.message = in.text();
        return l;
    }

    // Reads one frame or the end. The records around the frame record may come in any order: they
    // gather in f, which joins r_.frames only when the whole block has been read without a
    // failure.
    void laterBlock(Reader& in) {
        if (in.done()) in.fail("an empty block");
        RecordedFrame f;
        bool framed = false, ended = false;
        inFrame_ = false;
        while (!in.done()) {
            char tag = char(in.byte());
            switch (tag) {
                case kFrame:
                    if (framed || ended) in.fail("a second frame in one block");
                    // Points into r_.frames, which does not grow before readFrame() returns, so
                    // the pointer stays valid.
                    readFrame(in, f, r_.frames.empty() ? nullptr : &r_.frames.back());
                    framed = inFrame_ = true;
                    break;
                case kEnd:
                    if (framed || ended) in.fail("the end inside a frame");
                    endRecord(in);
                    ended = true;
                    break;
                // Kept with the whole recording and not with the frame: a key first read in a late
                // frame still tells what the store held when the run started.
                case kStartingSetting: r_.startingSettings.push_back(readSetting(in)); break;
                case kTesterWrite: f.testerWrites.push_back(readSetting(in)); break;
                case kScreen: f.screen = std::pair{screenSide(in), screenSide(in)}; break;
                case kMessage: f.messages.push_back({in.text(), in.text(), in.text()}); break;
                case kWindow: {
                    std::uint8_t e = in.byte();
                    if (e > std::uint8_t(WindowEvent::Shown)) in.fail("an unknown window event");
                    f.windowEvents.push_back(WindowEvent(e));
                    break;
                }
                case kLine: f.log.push_back(line(in)); break;
                case kDigest: f.digest = readDigest(in); break;
                case kScene:
                    f.sceneLoaded = in.text();
                    if (f.sceneLoaded.empty()) in.fail("a scene without a name");
                    break;
                default: in.fail(std::string("an unknown record '") + (tag >= 32 && tag < 127 ? std::string(1, tag) : "?") + "'");
            }
        }
        if (ended) {
            bool extra = !f.testerWrites.empty() || !f.messages.empty() || !f.log.empty() || f.digest || f.screen ||
                         !f.sceneLoaded.empty() || !f.windowEvents.empty();
            // The end belongs to no frame, so records gathered in f would be lost without this
            // check.
            if (extra) in.fail("frame records in the end block");
            return;
        }
        if (!framed) in.fail("a block without its frame");
        r_.frames.push_back(std::move(f));
        inFrame_ = false;
    }

    void endRecord(Reader& in) {
        RecordingEnd e;
        e.log = readDigest(in);
        // Stored one higher so that -1, no report, fits an unsigned number as 0. With 5 frames the
        // stored value may be up to 6, that is a reportFrom of 5, a report that starts after the
        // last frame.
        e.reportFrom = long(in.count(long(r_.frames.size()) + 1, "the report's first frame")) - 1;
        long n = in.count(1L << 20, "a count of saved values");
        for (long i = 0; i < n; ++i) e.saved.push_back(readSetting(in));
        r_.end = std::move(e);
    }

    std::string_view bytes_;
    // A reference: the string given to the constructor must live as long as the Parse.
    const std::string& name_;
    Recording r_;
    long blocks_ = 0;
    bool inFrame_ = false;
};

std::uint64_t mix(std::uint64_t h, std::uint64_t w) {
    h ^= w * 0x9e3779b97f4a7c15ull;
    // The rotation and the multiplication make the result depend on the order in which words are
    // mixed in, and the shift below brings the high bits down to the low ones.
    h = (h << 27 | h >> 37) * 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 31);
}

std::uint64_t hashBytes(std::uint64_t h, std::string_view bytes) {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w = 0;
        // Builds the word with the first byte lowest, whatever the machine's byte order, so that
        // the same content gives the same digest everywhere.
        for (int b = 7; b >= 0; --b) w = w << 8 | std::uint8_t(bytes[i + std::size_t(b)]);
        h = mix(h, w);
    }
    std::uint64_t tail = 0;
    for (std::size_t j = bytes.size(); j > i; --j) tail = tail << 8 | std::uint8_t(bytes[j - 1]);
    // The 0 to 7 bytes left over are padded with zeros to a word, so the size is mixed in as well:
    // otherwise "a" and "a" followed by a zero byte would give the same hash.
    return mix(mix(h, tail), bytes.size());
}

}  // namespace

// --- lines and digests --------------------------------------------------------------------------

std::string lineText(long frame, const RecordedLine& line) {
    return std::to_string(frame) + '\t' + logLevelName(line.level) + '\t' + line.message;
}

void LogDigest::add(long frame, const RecordedLine& line) {
    ++lines;
    // Hashes the line as text with its frame number and level, so the same message one frame later
    // gives another digest. The newline marks where one line ends and the next begins.
    for (unsigned char c : lineText(frame, line) + '\n') value = (value ^ c) * 0x100000001b3ull;
}

std::string LogDigest::text() const { return hex16(value); }

std::string settingValueText(const std::optional<SettingsBatch::Value>& v) {
    if (!v) return "<absent>";
    if (auto* i = std::get_if<std::int32_t>(&*v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&*v)) return formatFloat(*f);
    // The quotes tell the text "5" from the number 5, and the text "<absent>" from a key that is
    // not there.
    return "\"" + std::get<std::string>(*v) + "\"";
}

std::string endSummary(const RecordingEnd& end) {
    std::string out = std::to_string(end.log.lines) + " lines, digest " + end.log.text() + "; saved";
    for (std::size_t i = 0; i < end.saved.size(); ++i)
        out += (i ? ", " : " ") + end.saved[i].key + "=" + settingValueText(end.saved[i].value);
    // The text reads like "3 lines, digest ...; saved a=1, b=2", or ends in "saved nothing" when
    // there are no values.
    return end.saved.empty() ? out + " nothing" : out;
}

const char* windowEventName(WindowEvent e) {
    switch (e) {
        case WindowEvent::FocusLost: return "focus lost";
        case WindowEvent::FocusGained: return "focus gained";
        case WindowEvent::Hidden: return "hidden";
        case WindowEvent::Shown: return "shown";
    }
    return "?";
}

// --- the encoder --------------------------------------------------------------------------------

void RecordingEncoder::header(const RecordingHeader& h) {
    block_ += kHeader;
    putText(block_, h.gameVersion);
    putText(block_, h.contentDigest);
    putRaw(block_, h.seed);
    // Clamped to what screenSide() accepts: a width of 0 is written as 1, as the reader would
    // refuse the whole recording over a 0.
    putVarint(block_, std::uint64_t(std::clamp(h.screenWidth, 1, kMaxScreenSide)));
    putVarint(block_, std::uint64_t(std::clamp(h.screenHeight, 1, kMaxScreenSide)));
    putText(block_, h.firstScene);
    putText(block_, h.recordedBy);
    putText(block_, h.language);
}

void RecordingEncoder::setting(char tag, const RecordedSetting& s) {
    // end() passes 0 for the tag, because its settings follow a count and need no letter.
    if (tag) block_ += tag;
    putText(block_, s.key);
    if (!s.value) {
        block_ += char(0);
    } else if (auto* i = std::get_if<std::int32_t>(&*s.value)) {
        block_ += char(1);
        // The cast keeps the bits of a negative number: -1 is written as FF FF FF FF, and
        // readSetting() casts it back.
        putRaw(block_, std::uint32_t(*i));
    } else if (auto* f = std::get_if<float>(&*s.value)) {
        block_ += char(2);
        putRaw(block_, *f);
    } else {
        block_ += char(3);
        putText(block_, std::get<std::string>(*s.value));
    }
}

void RecordingEncoder::startingSetting(const RecordedSetting& s) { setting(kStartingSetting, s); }
void RecordingEncoder::testerWrite(const RecordedSetting& s) { setting(kTesterWrite, s); }

void RecordingEncoder::frame(double delta, const InputState& in) {
    std::uint8_t flags = 0;
    if (in.mouseDown) flags |= kMouseDown;
    if (in.mouseHeld) flags |= kMouseHeld;
    if (in.mouseUp) flags |= kMouseUp;
    // A point that is NaN or infinite becomes 0, because the reader refuses such values.
    auto clampPoint = [](float v) { return std::isfinite(v) ? std::clamp(v, -kMaxCoordinate, kMaxCoordinate) : 0.0f; };
    Vec2 at{clampPoint(in.mousePosition.x), clampPoint(in.mousePosition.y)};
    // A negative lastDelta_ means no frame has been written yet. Since delta is clamped to 0 or
    // more below, that state does not come back after the first frame.
    bool first = lastDelta_ < 0;
    // Compared bit by bit with the clamped position of the last frame, which is exactly what the
    // reader holds; even a change from 0 to -0 is written.
    if (first || std::memcmp(&at, &last_.mousePosition, sizeof at) != 0) flags |= kPosition;
    // Clamped before the comparison with lastDelta_, so that both sides of it are values as they
    // stand in the file.
    delta = std::isfinite(delta) ? std::clamp(delta, 0.0, kMaxDelta) : 0.0;
    if (first || delta != lastDelta_) flags |= kDelta;
    std::uint8_t keys = 0;
    for (int k = 0; k < 3; ++k) keys |= std::uint8_t((in.keyDown[k] ? 1 << k : 0) | (in.keyUp[k] ? 8 << k : 0));
    if (in.suspended) keys |= kSuspended;  // the app went to the background: a level pauses
    if (keys) flags |= kKeys;
    // Touches past the tenth are dropped, as the reader refuses a larger count.
    std::size_t touches = std::min<std::size_t>(in.touches.size(), kMaxTouches);
    if (touches) flags |= kTouches;
    // When the pointer rests and the frame time is the same as before, the record is just these
    // two bytes.
    block_ += kFrame;
    block_ += char(flags);
    if (flags & kDelta) putRaw(block_, delta);
    if (flags & kPosition) {
        putRaw(block_, at.x);
        putRaw(block_, at.y);
    }
    if (keys) block_ += char(keys);
    if (touches) {
        putVarint(block_, touches);
        for (std::size_t i = 0; i < touches; ++i) {
            block_ += char(in.touches[i].phase);
            putRaw(block_, clampPoint(in.touches[i].position.x));
            putRaw(block_, clampPoint(in.touches[i].position.y));
        }
    }
    last_.mousePosition = at;
    lastDelta_ = delta;
}

void RecordingEncoder::screen(int width, int height) {
    block_ += kScreen;
    putVarint(block_, std::uint64_t(std::clamp(width, 1, kMaxScreenSide)));
    putVarint(block_, std::uint64_t(std::clamp(height, 1, kMaxScreenSide)));
}

void RecordingEncoder::message(const RecordedMessage& m) {
    block_ += kMessage;
    putText(block_, m.object);
    putText(block_, m.method);
    putText(block_, m.argument);
}

void RecordingEncoder::windowEvent(WindowEvent e) {
    block_ += kWindow;
    block_ += char(e);
}

void RecordingEncoder::line(const RecordedLine& l) {
    block_ += kLine;
    block_ += char(l.level);
    putText(block_, l.message);
}

void RecordingEncoder::digest(const LogDigest& d) {
    block_ += kDigest;
    putVarint(block_, std::uint64_t(d.lines));
    putRaw(block_, d.value);
}

void RecordingEncoder::sceneLoaded(const std::string& name) {
    block_ += kScene;
    putText(block_, name);
}

void RecordingEncoder::end(const RecordingEnd& e) {
    block_ += kEnd;
    putVarint(block_, std::uint64_t(e.log.lines));
    putRaw(block_, e.log.value);
    // The counterpart of the subtraction in Parse::endRecord(): -1 is written as 0.
    putVarint(block_, std::uint64_t(e.reportFrom + 1));
    putVarint(block_, e.saved.size());
    for (const RecordedSetting& s : e.saved) setting(0, s);  // no tag: the count says how many
}

std::string RecordingEncoder::blockOf(std::string_view records) {
    std::string out;
    putVarint(out, records.size());
    out += records;
    // The sum covers the records but not the length in front of them. Three bytes of records make
    // a block of eight: one for the length, three of records and four of checksum.
    putRaw(out, checksum(records));
    return out;
}

std::string RecordingEncoder::take() {
    std::string out = blockOf(block_);
    // Only the records are cleared; the last delta and position stay, since the next frame is
    // written relative to them. Called with nothing gathered, take() still gives a block, an empty
    // one, which the parser refuses.
    block_.clear();
    return out;
}

std::string RecordingEncoder::start() {
    std::string out(kRecordingMagic);
    putVarint(out, kRecordingVersion);
    return out;
}

std::string encodeRecording(const Recording& r) {
    std::string out = RecordingEncoder::start();
    // One encoder serves all the frames, because each is written as its difference from the one
    // before.
    RecordingEncoder e;
    e.header(r.header);
    // All starting settings go into the first block here, also those a live run first read in a
    // later frame, so the bytes may differ from the live recording though both parse to the same
    // settings.
    for (const RecordedSetting& s : r.startingSettings) e.startingSetting(s);
    for (const RecordedLine& l : r.loadLog) e.line(l);
    out += e.take();
    for (const RecordedFrame& f : r.frames) {
        for (const RecordedSetting& s : f.testerWrites) e.testerWrite(s);
        if (f.screen) e.screen(f.screen->first, f.screen->second);
        for (WindowEvent w : f.windowEvents) e.windowEvent(w);
        e.frame(f.delta, f.input);
        for (const RecordedMessage& m : f.messages) e.message(m);
        for (const RecordedLine& l : f.log) e.line(l);
        if (f.digest) e.digest(*f.digest);
        if (!f.sceneLoaded.empty()) e.sceneLoaded(f.sceneLoaded);
        out += e.take();
    }
    if (r.end) {
        e.end(*r.end);
        out += e.take();
    }
    return out;
}

// --- reading ----------------------------------------------------------------------------------

Recording parseRecording(std::string_view bytes, const std::string& name) { return Parse(bytes, name).run(); }

Recording loadRecording(const std::string& path) {
    std::string bytes;
    try {
        bytes = readFileBounded(path, kMaxRecordingBytes);
    } catch (const std::exception& e) {
        // Gives callers a single type of exception to catch for a bad recording. The parsing below
        // stays outside the try, as its errors already carry the path.
        throw RecordingError(path + ": " + e.what());
    }
    return parseRecording(bytes, path);
}

// --- the content folder -----------------------------------------------------------------------

std::string contentDigest(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // Paths taken apart by their text: the walk gives every file under `dir` as `dir` spelled,
    // and resolving each one on the file system would cost a call per part of its path.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // generic_string() uses forward slashes on every platform, which both the tests below and
        // the digest rely on.
        std::string file = it->path().lexically_relative(dir).generic_string();
        // rfind() from position 0 tests only the start of the path: whatever lies under fonts/ or
        // pictures/ is left out, and a change there does not alter the digest.
        if (file.rfind("fonts/", 0) != 0 && file.rfind("pictures/", 0) != 0) files.push_back(file);
    }
    // A directory walk has no set order, and the digest depends on the order of the files.
    std::sort(files.begin(), files.end());
    std::uint64_t h = 0x243f6a8885a308d3ull;
    std::string bytes;
    for (const std::string& f : files) {
        // Read whole, not a character at a time: the browser's start-up waits for this.
        std::ifstream in(fs::path(dir) / f, std::ios::binary | std::ios::ate);
        // The file was opened at its end, so tellg() gives its size. A file that cannot be opened
        // counts as empty.
        bytes.resize(in ? std::size_t(std::max<std::streamoff>(0, in.tellg())) : 0);
        in.seekg(0);
        in.read(bytes.data(), std::streamsize(bytes.size()));
        // Cut down to what was really read, in case the file gave fewer bytes than its size
        // promised.
        bytes.resize(std::size_t(std::max<std::streamsize>(0, in.gcount())));
        // The name goes in before the content, so renaming a file changes the digest. hashBytes()
        // mixes in each length, which keeps the end of a name apart from the start of the content.
        h = hashBytes(hashBytes(h, f), bytes);
    }
    return hex16(h);
}

}  // namespace host
