// The JSON reader of scene, template, material and string-table files. A document is read in
// one pass into a compact tree kept in the document's own storage: strings without escapes are
// views into the file's text, and each list or object is one block of values, so a scene of a
// thousand values costs a few allocations instead of one per value and key.
//
// It reads exactly what the JSON library the game used before it read (the library still
// writes the messages of refused files, so a designer sees the same located error as ever):
//   - strict JSON: no comments, no trailing commas, nothing after the value but white space (a
//     NUL byte ends the text: what follows it is not read); a UTF-8 byte order mark at the
//     start is skipped;
//   - strings must be valid UTF-8, control characters escaped, \u surrogates paired;
//   - an integer without fraction or exponent is kept as an integer (signed, or unsigned when
//     not negative) while it fits 64 bits, else as a double; doubles are read by strtod, so
//     every number is the same bit for bit; a number beyond the double range is refused;
//   - an object's members come in the order of their keys (byte order), and a key given twice
//     keeps its last value;
//   - lists and objects nest at most kJsonDepthLimit (file_read.h) deep.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace host {

struct JsonMember;

class JsonValue {
public:
    enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, List, Object };

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isInteger() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
    bool isNumber() const { return isInteger() || kind_ == Kind::Float; }
    bool isString() const { return kind_ == Kind::String; }
    bool isList() const { return kind_ == Kind::List; }
    bool isObject() const { return kind_ == Kind::Object; }
    // "null", "boolean", "number", "string", "array" or "object", as messages name them.
    const char* typeName() const;

    // Each for its own kind only (a number for the numbers): converted as a C++ cast would.
    bool asBool() const { return bool_; }
    long long asInteger() const;
    double asDouble() const;
    float asFloat() const;
    std::string_view asString() const { return {chars_, size_}; }

    // A list's entries or an object's members (0 for anything else).
    std::size_t size() const { return kind_ == Kind::List || kind_ == Kind::Object ? size_ : 0; }
    bool empty() const { return size() == 0; }
    // A list's entries (none for anything else).
    const JsonValue* begin() const { return kind_ == Kind::List ? items_ : nullptr; }
    const JsonValue* end() const { return kind_ == Kind::List ? items_ + size_ : nullptr; }
    const JsonValue& operator[](std::size_t i) const { return items_[i]; }  // i < size() of a list
    // An object's members in the order of their keys (none for anything else).
    std::span<const JsonMember> members() const;
    // The member's value, or null when there is none or this is not an object.
    const JsonValue* find(std::string_view key) const;

    // Compact JSON text of the value, as messages quote it ("[1,2]").
    std::string dump() const;

private:
    friend class JsonReader;
    Kind kind_ = Kind::Null;
    std::uint32_t size_ = 0;  // characters of a string, entries of a list or object
    union {
        bool bool_;
        long long integer_ = 0;
        unsigned long long unsigned_;
        double float_;
        const char* chars_;
        const JsonValue* items_;
        const JsonMember* members_;
    };
};

struct JsonMember {
    std::string_view key;
    JsonValue value;
};

// A file that is not JSON: what() says where and what, e.g. "[json.exception.parse_error.101]
// parse error at line 3, column 5: syntax error while parsing object - unexpected '}'; expected
// string literal", or "nested deeper than 256 levels" (then `tooDeep`).
struct JsonError : std::runtime_error {
    JsonError(const std::string& what, bool deep) : std::runtime_error(what), tooDeep(deep) {}
    bool tooDeep;
};

// A read document: its values live as long as it does (moving it keeps them where they are).
class JsonDocument {
public:
    JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    static JsonDocument parse(std::string text);  // throws JsonError
    const JsonValue& root() const;

private:
    struct Storage;
    std::unique_ptr<Storage> storage_;
};

}  // namespace host
