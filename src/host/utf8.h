// UTF-8 to and from code points, shared by the text renderer and the Java string bridge.
// Decoding never fails: whatever is not well-formed UTF-8 becomes U+FFFD, one per byte.
#pragma once

#include <string>
#include <string_view>

namespace host::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Appends the UTF-8 form of one code point (one to four bytes).
void append(std::string& out, char32_t c);
std::string encode(std::u32string_view text);

// The code points of `text`. A byte that does not start a well-formed sequence (a stray
// continuation byte, a sequence cut short or interrupted, an overlong form, a surrogate, a value
// past U+10FFFF) becomes U+FFFD and decoding goes on with the next byte.
std::u32string decode(std::string_view text);

}  // namespace host::utf8
