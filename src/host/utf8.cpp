/*
 * Converts between UTF-8 bytes and code points. Encoding runs each code point through append;
 * decoding asks decodeOne for one sequence at a time and turns its answer of 0 into a replacement
 * character.
 */
#include "host/utf8.h"

namespace host::utf8 {

namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes one well-formed sequence at text[i]; returns its length, or 0 if malformed.
std::size_t decodeOne(std::string_view text, std::size_t i, char32_t& c) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    // The leading bits of the first byte give the length. Continuation bytes (10xxxxxx) and 0xF8
    // and above match no pattern and give 0.
    std::size_t length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    if (length == 1) {
        c = b0;
        return 1;
    }
    // Keeps the payload bits of the first byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82
    // AC starts as 0x2, then becomes 0x82, then 0x20AC.
    c = b0 & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if (!isContinuation(byte(i + k))) return 0;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is refused as overlong.
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) append(out, c);
    return out;
}

std::u32string decode(std::string_view text) {
    std::u32string out;
    // Each round consumes at least one byte and adds one code point, so this is enough room.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        std::size_t length = decodeOne(text, i, c);
        if (length == 0) {
            out += kReplacement;
            // Skips one byte, not the presumed length, so that a valid character inside a broken
            // sequence survives: E2 82 41 gives two U+FFFD and then 'A'.
            ++i;
        } else {
            out += c;
            i += length;
        }
    }
    return out;
}

}  // namespace host::utf8
