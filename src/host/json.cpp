/*
 * Turns JSON text into a tree of small fixed-size values and gives access to it.
 * JsonDocument::parse moves the text into heap storage, then a JsonReader walks it with a single
 * cursor, value() and the list and object readers calling each other. Entries wait on two shared
 * stacks until their list or object closes, then go to the arena as one block. A refusal is thrown
 * as an offset and a reason, and parse turns it into a JsonError with the library's help. Lookup
 * by key relies on the order the reader sorted members into.
 */
#include "host/json.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <cmath>
#include <memory>
#include <vector>
#include <nlohmann/json.hpp>

#include "host/file_read.h"

namespace host {

// --- storage ------------------------------------------------------------------------------------

// Blocks that values and decoded strings are put in; they stay where they are until the
// document goes.
class JsonArena {
public:
    // Sizes are rounded up to a multiple of kAlign so that the next piece starts aligned too: with
    // an alignment of 16, a request for 20 bytes takes 32. A request for zero takes nothing and
    // returns null while no block exists, which is enough for an empty list.
    void* take(std::size_t bytes) {
        bytes = (bytes + kAlign - 1) / kAlign * kAlign;
        if (bytes > left_) {
            // Blocks double from 4096 bytes (4096, 8192, 16384), and a request larger than that
            // gets a block of its own size. What was left in the old block is given up.
            std::size_t block = std::max(bytes, std::max<std::size_t>(4096, lastBlock_ * 2));
            blocks_.emplace_back(new Chunk[block / kAlign]);  // left unset: every byte is written before it is read
            at_ = reinterpret_cast<char*>(blocks_.back().get());
            left_ = lastBlock_ = block;
        }
        void* p = at_;
        at_ += bytes;
        left_ -= bytes;
        return p;
    }

private:
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    struct alignas(kAlign) Chunk {
        char bytes[kAlign];
    };
    // Growth of the vector moves the owning pointers and not the chunks, so addresses given out by
    // take() remain valid.
    std::vector<std::unique_ptr<Chunk[]>> blocks_;
    char* at_ = nullptr;
    std::size_t left_ = 0, lastBlock_ = 0;
};

// Held by pointer so that moving a document leaves the text in place: a short std::string keeps
// its characters inside itself, and moving it would leave the views dangling.
struct JsonDocument::Storage {
    std::string text;  // strings without escapes are views into it
    JsonArena arena;
    JsonValue root;
};

// --- reading ------------------------------------------------------------------------------------

namespace {
// Where the reader stopped and why; the library's message is preferred when it has one.
struct Refusal {
    std::size_t at;
    const char* why;
};
}  // namespace

// list(), object(), string() and number() start with `at_` on the item's first character and leave
// it just past the last one. Whether the next character may follow is judged by the caller.
class JsonReader {
public:
    JsonReader(const std::string& text, JsonArena& arena)
        : begin_(text.data()), at_(text.data()), end_(text.data() + text.size()), arena_(arena) {}

    JsonValue document() {
        // A byte order mark may open the file.
        if (end_ - at_ >= 3 && std::memcmp(at_, "\xEF\xBB\xBF", 3) == 0) at_ += 3;
        // Depth starts at 0 and grows with each opening bracket, so the outermost list is level 1
        // and exactly kJsonDepthLimit levels pass.
        JsonValue v = value(0);
        skipSpace();
        // A NUL byte ends the text for the library, whatever follows it.
        if (at_ != end_ && *at_ != '\0') refuse("text after the value");
        return v;
    }

private:
    [[noreturn]] void refuse(const char* why) const { throw Refusal{std::size_t(at_ - begin_), why}; }

    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    JsonValue value(int depth) {
        skipSpace();
        if (at_ == end_) refuse("the text ends where a value should be");
        JsonValue v;
        switch (*at_) {
        case '{': return object(depth + 1);
        case '[': return list(depth + 1);
        case '"': {
            std::string_view s = string();
            v.kind_ = JsonValue::Kind::String;
            v.chars_ = s.data();
            v.size_ = std::uint32_t(s.size());
            return v;
        }
        case 't':
        case 'f':
            v.kind_ = JsonValue::Kind::Bool;
            // The first letter decides the value and literal() then checks the whole word, so
            // `tru` is refused. `nullx` passes literal() and is refused by the caller, which meets
            // the x.
            v.bool_ = *at_ == 't';
            literal(v.bool_ ? "true" : "false");
            return v;
        case 'n': literal("null"); return v;
        default:
            if (*at_ == '-' || (*at_ >= '0' && *at_ <= '9')) return number();
            refuse("not a value");
        }
    }

    void literal(std::string_view word) {
        if (std::size_t(end_ - at_) < word.size() || std::memcmp(at_, word.data(), word.size()) != 0) refuse("not a value");
        at_ += word.size();
    }

    // `items_` is a stack shared by all open lists, with `base` marking where this one begins. For
    // [1,[2,3],4] the outer list pushes 1; the inner one starts at base 1, pushes 2 and 3, copies
    // them to the arena and shrinks the stack back to one entry; the outer then pushes the inner
    // list and 4 and copies three entries.
    JsonValue list(int depth) {
        if (depth > kJsonDepthLimit) refuse("nested too deep");
        ++at_;  // [
        // An index and not an iterator, since reading nested lists may make the vector reallocate.
        std::size_t base = items_.size();
        skipSpace();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
        } else {
            for (;;) {
                JsonValue entry = value(depth);
                items_.push_back(entry);
                skipSpace();
                if (at_ == end_) refuse("the list is not closed");
                if (*at_ == ',') {
                    // The loop goes straight back to value(), which refuses a closing bracket, so
                    // [1,] fails.
                    ++at_;
                } else if (*at_ == ']') {
                    ++at_;
                    break;
                } else {
                    refuse("expected , or ] in a list");
                }
            }
        }
        JsonValue v;
        v.kind_ = JsonValue::Kind::List;
        v.size_ = std::uint32_t(items_.size() - base);
        auto* block = static_cast<JsonValue*>(arena_.take(sizeof(JsonValue) * v.size_));
        std::uninitialized_copy(items_.begin() + std::ptrdiff_t(base), items_.end(), block);
        items_.resize(base);
        v.items_ = block;
        return v;
    }

    JsonValue object(int depth) {
        if (depth > kJsonDepthLimit) refuse("nested too deep");
        ++at_;  // {
        std::size_t base = members_.size();
        skipSpace();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
        } else {
            for (;;) {
                skipSpace();
                if (at_ == end_ || *at_ != '"') refuse("expected a key string");
                // The key stays valid while its value is read: it points into the text or the
                // arena, and neither moves.
                std::string_view key = string();
                skipSpace();
                if (at_ == end_ || *at_ != ':') refuse("expected : after a key");
                ++at_;
                JsonValue v = value(depth);
                members_.push_back({key, v});
                skipSpace();
                if (at_ == end_) refuse("the object is not closed");
                if (*at_ == ',') {
                    ++at_;
                } else if (*at_ == '}') {
                    ++at_;
                    break;
                } else {
                    refuse("expected , or } in an object");
                }
            }
        }
        // In key order; of a key given twice the last value stays.
        auto first = members_.begin() + std::ptrdiff_t(base);
        sortByKey(first, members_.end());
        auto kept = first;
        // Equal keys now stand side by side in the order they were read, and an entry is dropped
        // when the next has the same key: a:1, b:2, a:3 sorts to a:1, a:3, b:2 and leaves a:3,
        // b:2.
        for (auto it = first; it != members_.end(); ++it) {
            if (std::next(it) != members_.end() && std::next(it)->key == it->key) continue;
            *kept++ = *it;
        }
        members_.erase(kept, members_.end());
        JsonValue v;
        v.kind_ = JsonValue::Kind::Object;
        v.size_ = std::uint32_t(members_.size() - base);
        auto* block = static_cast<JsonMember*>(arena_.take(sizeof(JsonMember) * v.size_));
        std::uninitialized_copy(first, members_.end(), block);
        members_.resize(base);
        v.members_ = block;
        return v;
    }

    // Stable: of equal keys the later stays later. Objects are small: sorted in place, without
    // the buffer a library sort takes.
    static void sortByKey(std::vector<JsonMember>::iterator first, std::vector<JsonMember>::iterator last) {
        auto before = [](const JsonMember& a, const JsonMember& b) { return a.key < b.key; };
        if (last - first > 32) return std::stable_sort(first, last, before);
        for (auto it = first; it != last; ++it) {
            JsonMember m = *it;
            // Larger keys move up one place until `m` fits. The test is strict, so `m` stops
            // behind an equal key, and object() can rely on the last duplicate being the latest.
            auto to = it;
            for (; to != first && before(m, *std::prev(to)); --to) *to = *std::prev(to);
            *to = m;
        }
    }

    // A string at `at_` (its opening quote): a view into the text, or into the arena when it
    // holds escapes.
    std::string_view string() {
        const char* start = ++at_;
        bool escaped = false;
        for (;;) {
            if (at_ == end_) refuse("the string is not closed");
            // Where char is signed, bytes from 0x80 up would be negative and pass for control
            // characters without this cast.
            auto c = static_cast<unsigned char>(*at_);
            if (c == '"') break;
            if (c == '\\') {
                escaped = true;
                // The character behind a backslash is stepped over unseen, so an escaped quote
                // does not end the string. It also means that each backslash decoded() meets has a
                // character after it.
                if (++at_ == end_) refuse("the string is not closed");
                ++at_;  // checked when decoded
            } else if (c < 0x20) {
                refuse("a control character in a string must be escaped");
            } else if (c < 0x80) {
                ++at_;
            } else {
                utf8Sequence();
            }
        }
        const char* stop = at_++;
        if (!escaped) return {start, std::size_t(stop - start)};
        return decoded(start, stop);
    }

    // One multi-byte UTF-8 character at `at_`, checked as the library checks it: no overlong
    // forms, no surrogates, nothing past U+10FFFF.
    void utf8Sequence() {
        // Past the end of the text this gives 0, which lies in none of the ranges below, so a
        // character cut short is refused.
        auto byte = [&](std::size_t i) { return at_ + i < end_ ? static_cast<unsigned char>(at_[i]) : 0u; };
        auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
        unsigned c = byte(0);
        std::size_t length = 0;
        bool ok = false;
        // The first byte decides the length and the range of the second. E2 82 AC falls in E1 to
        // EC: three bytes, with 82 and AC both in 80 to BF. First bytes 80 to C1 and F5 to FF
        // match no branch and leave `ok` false.
        if (in(c, 0xC2, 0xDF)) {
            length = 2, ok = in(byte(1), 0x80, 0xBF);
        } else if (c == 0xE0) {
            length = 3, ok = in(byte(1), 0xA0, 0xBF) && in(byte(2), 0x80, 0xBF);
        } else if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF)) {
            length = 3, ok = in(byte(1), 0x80, 0xBF) && in(byte(2), 0x80, 0xBF);
        } else if (c == 0xED) {
            length = 3, ok = in(byte(1), 0x80, 0x9F) && in(byte(2), 0x80, 0xBF);
        } else if (c == 0xF0) {
            length = 4, ok = in(byte(1), 0x90, 0xBF) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF);
        } else if (in(c, 0xF1, 0xF3)) {
            length = 4, ok = in(byte(1), 0x80, 0xBF) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF);
        } else if (c == 0xF4) {
            length = 4, ok = in(byte(1), 0x80, 0x8F) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF);
        }
        if (!ok) refuse("not UTF-8");
        at_ += length;
    }

    std::string_view decoded(const char* from, const char* to) {
        // Decoding never makes a string longer than its escaped form.
        char* out = static_cast<char*>(arena_.take(std::size_t(to - from)));
        std::size_t n = 0;
        for (const char* p = from; p < to;) {
            if (*p != '\\') {
                out[n++] = *p++;
                continue;
            }
            at_ = p;  // where a refusal points
            char e = p[1];
            p += 2;
            switch (e) {
            case '"': out[n++] = '"'; break;
            case '\\': out[n++] = '\\'; break;
            case '/': out[n++] = '/'; break;
            case 'b': out[n++] = '\b'; break;
            case 'f': out[n++] = '\f'; break;
            case 'n': out[n++] = '\n'; break;
            case 'r': out[n++] = '\r'; break;
            case 't': out[n++] = '\t'; break;
            case 'u': {
                unsigned code = hex4(p, to);
                p += 4;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (to - p < 6 || p[0] != '\\' || p[1] != 'u') refuse("a \\u surrogate without its pair");
                    unsigned low = hex4(p + 2, to);
                    if (low < 0xDC00 || low > 0xDFFF) refuse("a \\u surrogate without its pair");
                    p += 6;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    refuse("a \\u surrogate without its pair");
                }
                n += utf8(code, out + n);
                break;
            }
            default: refuse("a bad escape in a string");
            }
        }
        // Escapes set `at_` back for the sake of messages; reading goes on behind the closing
        // quote.
        at_ = to + 1;
        return {out, n};
    }

    unsigned hex4(const char* p, const char* to) const {
        if (to - p < 4) refuse("a \\u escape needs four hex digits");
        // Each digit moves the earlier ones up four bits: 00e9 gives 0, 0, 14, then 14 * 16 + 9 =
        // 233. A digit of 16 marks a character that is not hexadecimal.
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = p[i];
            unsigned digit = c >= '0' && c <= '9' ? unsigned(c - '0')
                             : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                             : c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10)
                                                    : 16u;
            if (digit == 16) refuse("a \\u escape needs four hex digits");
            code = code * 16 + digit;
        }
        return code;
    }

    // The UTF-8 bytes of a code point below U+110000; how many.
    static std::size_t utf8(unsigned code, char* out) {
        if (code < 0x80) {
            out[0] = static_cast<char>(code);
            return 1;
        }
        // Continuation bytes are filled from last to first, six bits each. 0x20AC needs three
        // bytes: AC from the low six bits, then 82, and the remaining 2 joins the lead E0 to make
        // E2.
        std::size_t length = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        static constexpr unsigned kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
        for (std::size_t i = length - 1; i > 0; --i, code >>= 6) out[i] = static_cast<char>(0x80 | (code & 0x3F));
        out[0] = static_cast<char>(kLead[length] | code);
        return length;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    JsonValue number() {
        // The grammar is walked by hand because strtod alone would take more, such as hexadecimal
        // or `inf`. The conversion then begins again from here.
        const char* start = at_;
        auto digits = [&] {
            const char* from = at_;
            while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
            return at_ != from;
        };
        bool negative = *at_ == '-';
        if (negative) ++at_;
        if (at_ == end_ || !(*at_ >= '0' && *at_ <= '9')) refuse("a number needs a digit");
        // A leading zero stands alone: of 01 only the 0 is passed over, and the caller refuses the
        // 1.
        if (*at_ == '0')
            ++at_;
        else
            digits();
        bool integral = true;
        if (at_ != end_ && *at_ == '.') {
            ++at_, integral = false;
            if (!digits()) refuse("a number needs a digit after its point");
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_, integral = false;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (!digits()) refuse("a number needs a digit in its exponent");
        }
        // strtod and strtoll stop where the number does: at white space, a bracket, a comma or
        // the text's closing NUL.
        JsonValue v;
        if (integral) {
            // The conversions set errno on overflow but do not clear it, so an old value would
            // count as a failure.
            errno = 0;
            char* stop = nullptr;
            if (negative) {
                long long n = std::strtoll(start, &stop, 10);
                if (errno == 0 && stop == at_) {
                    v.kind_ = JsonValue::Kind::Integer, v.integer_ = n;
                    return v;
                }
            } else {
                // 18446744073709551615 is the largest number that stays an integer; one more sets
                // errno and falls through to strtod.
                unsigned long long n = std::strtoull(start, &stop, 10);
                if (errno == 0 && stop == at_) {
                    v.kind_ = JsonValue::Kind::Unsigned, v.unsigned_ = n;
                    return v;
                }
            }
        }
        double d = std::strtod(start, nullptr);
        // 1e999 comes back as infinity and is refused. A number too small for a double comes back
        // as zero or close to it and is kept.
        if (!std::isfinite(d)) refuse("a number beyond the range of a double");
        v.kind_ = JsonValue::Kind::Float, v.float_ = d;
        return v;
    }

    const char* begin_;
    const char* at_;
    const char* end_;
    JsonArena& arena_;
    std::vector<JsonValue> items_;     // entries of the lists being read
    std::vector<JsonMember> members_;  // members of the objects being read
};

namespace {

// "line 3, column 5" of a byte offset.
std::string lineAndColumn(const std::string& text, std::size_t at) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n')
            ++line, column = 1;
        else
            ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Why a text is not JSON, in the words designers know: nesting first (as it was checked before
// anything was parsed), then the library's located message.
JsonError refusalOf(const std::string& text, const Refusal& r) {
    if (jsonNestingDepth(text, kJsonDepthLimit) > kJsonDepthLimit)
        return JsonError("nested deeper than " + std::to_string(kJsonDepthLimit) + " levels", true);
    try {
        // Run only for its exception; the result is dropped. The base class is caught because a
        // number out of range is reported by another type than a syntax error.
        nlohmann::json accepted = nlohmann::json::parse(text);
        (void)accepted;
    } catch (const nlohmann::json::exception& e) {
        return JsonError(e.what(), false);
    }
    // Reached when the library accepts a text the reader refused; the reader's own reason is given
    // then.
    return JsonError("parse error at " + lineAndColumn(text, r.at) + ": " + r.why, false);
}

nlohmann::json asLibraryValue(const JsonValue& v) {
    switch (v.kind()) {
    case JsonValue::Kind::Null: return nullptr;
    case JsonValue::Kind::Bool: return v.asBool();
    case JsonValue::Kind::Integer: return v.asInteger();
    // asInteger() returns the same bits as a signed number and the cast turns them back:
    // 18446744073709551615 passes through -1 and comes out whole.
    case JsonValue::Kind::Unsigned: return static_cast<unsigned long long>(v.asInteger());
    case JsonValue::Kind::Float: return v.asDouble();
    case JsonValue::Kind::String: return std::string(v.asString());
    case JsonValue::Kind::List: {
        // Made as an array from the start, since a default library value is null and an empty list
        // would be written so.
        nlohmann::json list = nlohmann::json::array();
        for (const JsonValue& e : v) list.push_back(asLibraryValue(e));
        return list;
    }
    case JsonValue::Kind::Object: {
        nlohmann::json object = nlohmann::json::object();
        for (const JsonMember& m : v.members()) object[std::string(m.key)] = asLibraryValue(m.value);
        return object;
    }
    }
    return nullptr;
}

}  // namespace

// --- values -------------------------------------------------------------------------------------

const char* JsonValue::typeName() const {
    switch (kind_) {
    case Kind::Null: return "null";
    case Kind::Bool: return "boolean";
    case Kind::Integer:
    case Kind::Unsigned:
    case Kind::Float: return "number";
    case Kind::String: return "string";
    case Kind::List: return "array";
    case Kind::Object: return "object";
    }
    return "null";
}

// Reads the union member that `kind_` says was stored. An unsigned number above
// 9223372036854775807 turns negative, and a fraction is cut off toward zero: -2.9 gives -2.
long long JsonValue::asInteger() const {
    if (kind_ == Kind::Unsigned) return static_cast<long long>(unsigned_);
    if (kind_ == Kind::Float) return static_cast<long long>(float_);
    return integer_;
}

double JsonValue::asDouble() const {
    if (kind_ == Kind::Unsigned) return static_cast<double>(unsigned_);
    if (kind_ == Kind::Integer) return static_cast<double>(integer_);
    return float_;
}

// Straight from the number as read (an integer is not rounded twice on its way to a float).
float JsonValue::asFloat() const {
    if (kind_ == Kind::Unsigned) return static_cast<float>(unsigned_);
    if (kind_ == Kind::Integer) return static_cast<float>(integer_);
    return static_cast<float>(float_);
}

std::span<const JsonMember> JsonValue::members() const {
    if (kind_ != Kind::Object) return {};
    return {members_, size_};
}

const JsonValue* JsonValue::find(std::string_view key) const {
    auto list = members();
    // A binary search, which needs the byte order object() sorted by. It yields the first key not
    // less than `key`, possibly a larger one, hence the comparison afterwards. For anything but an
    // object the span is empty and the result null.
    auto it = std::lower_bound(list.begin(), list.end(), key, [](const JsonMember& m, std::string_view k) { return m.key < k; });
    return it != list.end() && it->key == key ? &it->value : nullptr;
}

// The library's dump wants valid UTF-8, which the reader has checked in every key and string.
std::string JsonValue::dump() const { return asLibraryValue(*this).dump(); }

// --- documents ----------------------------------------------------------------------------------

JsonDocument::JsonDocument() : storage_(std::make_unique<Storage>()) {}
// The moves and the destructor are defined where Storage is complete, as unique_ptr needs for
// deleting it. A moved-from document has no storage, so root() must not be called on it until
// another is assigned.
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonDocument JsonDocument::parse(std::string text) {
    JsonDocument doc;
    Storage& s = *doc.storage_;
    // The text takes its final place before the reader forms any pointer into it.
    s.text = std::move(text);
    // JsonValue keeps sizes in 32 bits. No string, list or object has more parts than the text has
    // bytes, so this one test covers the narrowing casts in the reader.
    if (s.text.size() > std::numeric_limits<std::uint32_t>::max())
        throw JsonError("is larger than 4 GB, more than a JSON file may be", false);
    try {
        s.root = JsonReader(s.text, s.arena).document();
    } catch (const Refusal& r) {
        throw refusalOf(s.text, r);
    }
    return doc;
}

// The reference ends with the storage: when the document is destroyed or another is moved into it.
const JsonValue& JsonDocument::root() const { return storage_->root; }

}  // namespace host
