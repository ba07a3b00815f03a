#include "host/utf8.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
    std::string text;
    std::u32string codePoints;
    bool wellFormed;  // then encoding the code points gives the text back
};

void PrintTo(const Utf8Case& c, std::ostream* out) { *out << testing::PrintToString(c.text); }

class Utf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, DecodesWithOneReplacementPerBadByte) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(host::utf8::decode(c.text), c.codePoints);
    if (c.wellFormed) {
        EXPECT_EQ(host::utf8::encode(c.codePoints), c.text);
    }
}

constexpr char32_t R = host::utf8::kReplacement;

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8,
    testing::Values(Utf8Case{"", U"", true}, Utf8Case{"Burger 2", U"Burger 2", true},
                    Utf8Case{std::string("a\0b", 3), std::u32string(U"a\0b", 3), true},
                    Utf8Case{"\x7F\xC2\x80", U"\u007F\u0080", true},             // the one/two-byte edge
                    Utf8Case{"caf\xC3\xA9", U"caf\u00E9", true},                 // two bytes
                    Utf8Case{"\xDF\xBF\xE0\xA0\x80", U"\u07FF\u0800", true},     // the two/three-byte edge
                    Utf8Case{"\xE2\x82\xAC 5", U"\u20AC 5", true},               // three bytes
                    Utf8Case{"\xEF\xBF\xBF\xF0\x90\x80\x80", U"\uFFFF\U00010000", true},  // three/four-byte edge
                    Utf8Case{"\xF0\x9F\x8D\x94", U"\U0001F354", true},           // four bytes
                    Utf8Case{"\xF4\x8F\xBF\xBF", U"\U0010FFFF", true},           // the last code point
                    Utf8Case{"\xFF", {R}, false},                                // never in UTF-8
                    Utf8Case{"\x80x", {R, U'x'}, false},                         // a stray continuation byte
                    Utf8Case{"caf\xC3", {U'c', U'a', U'f', R}, false},          // cut short
                    Utf8Case{"\xE2\x82z", {R, R, U'z'}, false},                  // interrupted
                    Utf8Case{"\xC0\xAF", {R, R}, false},                         // overlong '/'
                    Utf8Case{"\xE0\x9F\xBF", {R, R, R}, false},                  // overlong U+07FF
                    Utf8Case{"\xED\xA0\x80", {R, R, R}, false},                  // a high surrogate
                    Utf8Case{"\xED\xBF\xBF", {R, R, R}, false},                  // a low surrogate
                    Utf8Case{"\xF4\x90\x80\x80", {R, R, R, R}, false}));         // past U+10FFFF

}  // namespace
