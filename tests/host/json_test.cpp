// The engine's JSON reader against the JSON library the loader used before it: every text
// either both accept and read alike (numbers bit for bit), or both refuse, with the library's
// own located message.
#include "host/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <nlohmann/json.hpp>

#include "testkit/json_same.h"

namespace {

// One case for both parameterised suites below: a readable label, and the text to parse, which may
// hold control bytes, broken UTF-8 or a NUL.
struct Text {
    const char* what;
    std::string json;
};
// GoogleTest finds this overload by the argument's type and prints the label for a case, in place
// of the raw bytes of the struct.
void PrintTo(const Text& t, std::ostream* os) { *os << t.what; }

// Lists within lists, balanced: nested(3) gives [[[]]], which is three levels deep.
std::string nested(int depth) { return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']'); }

// --- refused -------------------------------------------------------------------------------------

class RefusedJson : public ::testing::TestWithParam<Text> {};

// The library parses first and its message becomes the expected one, so no message is written down
// here. Our reader must then throw a JsonError with exactly that text, position included.
TEST_P(RefusedJson, IsRefusedWithTheLibrarysLocatedMessage) {
    const std::string& text = GetParam().json;
    std::string expected;
    try {
        (void)nlohmann::json::parse(text).is_null();
        // Reached if the library reads the text, which means that the case belongs in ReadJson
        // instead. FAIL leaves the test at once, as there is no message to compare with.
        FAIL() << "the library accepts it";
    } catch (const nlohmann::json::exception& e) {
        expected = e.what();
    }
    try {
        host::JsonDocument::parse(text);
        FAIL() << "accepted";
    } catch (const host::JsonError& e) {
        EXPECT_EQ(e.what(), expected);
        // The flag is kept for the nesting limit, so a plain syntax error must leave it unset.
        EXPECT_FALSE(e.tooDeep);
    }
}

// The two NUL cases give their length (7 and 3 bytes), because a std::string made from a bare
// literal would stop at the NUL and the test would parse a shorter text.
INSTANTIATE_TEST_SUITE_P(
    Host, RefusedJson,
    ::testing::Values(
        Text{"empty", ""}, Text{"only white space", " \n\t "}, Text{"unclosed object", "{\"a\": 1"},
        Text{"unclosed list", "[1, 2"}, Text{"trailing comma in a list", "[1,]"}, Text{"trailing comma in an object", "{\"a\":1,}"},
        Text{"missing comma", "[1 2]"}, Text{"missing colon", "{\"a\" 1}"}, Text{"key not a string", "{1: 2}"},
        Text{"cut literal", "tru"}, Text{"capital literal", "True"}, Text{"null cut", "nul"},
        Text{"leading zero", "01"}, Text{"lone minus", "-"}, Text{"minus letter", "-a"}, Text{"point without digits", "1."},
        Text{"point first", ".5"}, Text{"exponent without digits", "1e"}, Text{"exponent sign only", "1e+"},
        Text{"plus sign", "+1"}, Text{"hex", "0x10"}, Text{"NaN", "NaN"}, Text{"infinity", "-Infinity"},
        Text{"huge number", "1e400"}, Text{"huge negative number", "[-1.5e99999]"},
        Text{"bad escape", "\"\\x\""}, Text{"short \\u", "\"\\u12\""}, Text{"bad hex in \\u", "\"\\u12g4\""},
        Text{"escape at the end", "\"\\"}, Text{"unclosed string", "\"abc"},
        Text{"lone high surrogate", "\"\\ud800\""}, Text{"lone low surrogate", "\"\\udc00\""},
        Text{"high surrogate then a letter", "\"\\ud800\\u0041\""}, Text{"high surrogate then text", "\"\\ud800x\""},
        Text{"control character", "\"a\x01z\""}, Text{"raw new line in a string", "\"a\nb\""},
        Text{"byte 0xff", "\"\xff\""}, Text{"overlong slash", "\"\xc0\xaf\""}, Text{"surrogate in UTF-8", "\"\xed\xa0\x80\""},
        Text{"past U+10FFFF", "\"\xf4\x90\x80\x80\""}, Text{"cut sequence", "\"\xe2\x82\""}, Text{"lone continuation byte", "\"\x80\""},
        Text{"cut byte order mark", "\xef\xbb{}"}, Text{"key not UTF-8", "{\"\xfe\": 1}"},
        Text{"text after the value", "{} x"}, Text{"second value", "1 2"}, Text{"extra bracket", "[]]"},
        Text{"NUL inside", std::string("[1,\0 2]", 7)}, Text{"NUL first", std::string("\0{}", 3)},
        Text{"comment", "[1] // no"}, Text{"single quotes", "['a']"}));

// Objects and lists count alike towards the limit: one object around nested(255) makes 256 levels
// and is read, around nested(256) it makes 257 and is refused.
TEST(JsonReader, NestingPastTheLimitIsRefusedAsTooDeepAndAtTheLimitIsRead) {
    EXPECT_NO_THROW(host::JsonDocument::parse(nested(256)));
    EXPECT_NO_THROW(host::JsonDocument::parse("{\"a\":" + nested(255) + "}"));
    // The last two texts are also wrong in another way, one unclosed and one with text after the
    // value. The depth must be reported all the same, so the reader has to stop at the limit
    // before it gets to the other error.
    for (const std::string& deep : {nested(257), "{\"a\":" + nested(256) + "}", std::string(100000, '['), nested(300) + "x"}) {
        try {
            host::JsonDocument::parse(deep);
            // ADD_FAILURE lets the loop go on to the other texts. The size is printed because the
            // text itself may be 100000 brackets long.
            ADD_FAILURE() << "accepted " << deep.size() << " bytes";
        } catch (const host::JsonError& e) {
            // Made into a std::string so that the characters are compared, since EXPECT_EQ on two
            // C strings would compare their addresses.
            EXPECT_EQ(std::string(e.what()), "nested deeper than 256 levels");
            EXPECT_TRUE(e.tooDeep);
        }
    }
}

// --- read ----------------------------------------------------------------------------------------

class ReadJson : public ::testing::TestWithParam<Text> {};

// Compares twice: the value trees, where an empty difference means that they are alike, and then
// the dumped text, which also shows the order of keys and the way numbers are written.
TEST_P(ReadJson, ReadsAsTheLibraryReadsAndDumpsAlike) {
    const std::string& text = GetParam().json;
    nlohmann::json theirs = nlohmann::json::parse(text);
    host::JsonDocument ours = host::JsonDocument::parse(text);
    EXPECT_EQ(testkit::jsonDifference(ours.root(), theirs), "");
    EXPECT_EQ(ours.root().dump(), theirs.dump());
}

// The raw string literals hand their backslashes to the parser untouched. Tiny numbers such as
// 1e-400 are read, though 1e400 is refused above: too small rounds to zero, too large has no
// finite value. The NUL case gives its length so that the NUL and the text behind it reach the
// parser.
INSTANTIATE_TEST_SUITE_P(
    Host, ReadJson,
    ::testing::Values(
        Text{"scene-like object", R"({"objects": [{"name": "Box", "position": [0, -1.5, 2e-3], "active": false, "tag": null}]})"},
        Text{"byte order mark", "\xef\xbb\xbf{\"a\": 1}"}, Text{"white space around", " \t\r\n [ ] \r\n"},
        Text{"keys in byte order, last of a twice-given key", R"({"b": 1, "a": 2, "B": 0, "b": [3], "\u00e9": 4, "a": 5})"},
        Text{"empty key and empty containers", R"({"": {}, "x": []})"},
        Text{"escapes", R"(["\"\\\/\b\f\n\r\t", "\u0041\u00e9\u4e2d", "\ud83d\ude00", "\uDBFF\uDFFF", "a\u0000b"])"},
        Text{"UTF-8 of every length", "\"A\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf\xee\x80\x80\""},
        Text{"negative zero", "[-0, -0.0, 0, 0.0, 0e0]"},
        Text{"integers at the 64-bit edges", "[9223372036854775807, 9223372036854775808, 18446744073709551615, "
                                             "18446744073709551616, -9223372036854775808, -9223372036854775809]"},
        // 2^62 + 2^38 + 1 rounds up to a float, but to 2^62 through a double first.
        Text{"integers that floats round", "[16777217, 9007199254740993, -16777217, 123456789012345678901234567890, "
                                           "4611686293305294849, -4611686293305294849]"},
        Text{"doubles at the edges", "[4.9e-324, 2.2250738585072011e-308, 1e-400, -1e-400, 1.7976931348623157e308]"},
        Text{"decimals", "[0.1, 0.30000000000000004, 0.35, 1E5, 1e+2, 2.5E-3, 123.456e7, 0.000001]"},
        Text{"many digits", "3.14159265358979323846264338327950288419716939937510582097494459"},
        Text{"literals", "[true, false, null]"}, Text{"a string alone", "\"just text\""},
        // The library takes a NUL byte for the end of the text (what follows is not read).
        Text{"NUL after the value", std::string("{\"a\": 1} \0 trailing", 18)}));

// Numbers written every way a tool may write them read to the same bits as the library's.
TEST(JsonReader, RandomNumbersReadToTheLibrarysBits) {
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 random(22);
    std::uniform_int_distribution<int> digits(1, 20), exponent(-330, 310);
    std::string list = "[";
    // Three forms take turns: a double made from random bits with 17 significant digits, a
    // fixed-point number with 0 to 8 decimals (digits % 9), and a fraction with an exponent from
    // -330 to 310. When the random bits are an infinity or a NaN, the first form falls through to
    // the third.
    for (int i = 0; i < 3000; ++i) {
        char buf[64];
        double bits;
        std::uint64_t raw = random();
        // Copying the bytes reinterprets the 64 random bits as a double, where a cast would
        // convert the integer's value.
        std::memcpy(&bits, &raw, sizeof bits);
        if (i % 3 == 0 && std::isfinite(bits))
            std::snprintf(buf, sizeof buf, "%.17g", bits);
        else if (i % 3 == 1)
            std::snprintf(buf, sizeof buf, "%.*f", digits(random) % 9, double(std::int64_t(raw >> 20)) / 997.0);
        else
            std::snprintf(buf, sizeof buf, "%lld.%llue%d", (long long)(raw % 100000) - 50000, (unsigned long long)(raw >> 40), exponent(random));
        // One number out of range, such as 49999.5e310, would have the whole list refused and
        // nothing compared.
        if (!std::isfinite(std::strtod(buf, nullptr))) continue;  // refused by both (see RefusedJson)
        // The comma depends on what the list holds already, not on i, because numbers may have
        // been skipped. A size of 1 is the opening bracket alone.
        list += (list.size() > 1 ? "," : "") + std::string(buf);
    }
    list += "]";
    EXPECT_EQ(testkit::jsonDifference(host::JsonDocument::parse(list).root(), nlohmann::json::parse(list)), "");
}

// Values stay where they are when the document moves (strings point into its text).
TEST(JsonReader, ADocumentMovedKeepsItsValues) {
    // One string is the same in the text as in its value, the other has an escape to decode, so
    // both kinds are checked after the move.
    host::JsonDocument doc = host::JsonDocument::parse(R"({"a": "short", "b": "with \" escape"})");
    host::JsonDocument moved = std::move(doc);
    EXPECT_EQ(moved.root().find("a")->asString(), "short");
    EXPECT_EQ(moved.root().find("b")->asString(), "with \" escape");
    // A key that is not there gives a null pointer and not an exception, so callers must check the
    // result before they use it.
    EXPECT_EQ(moved.root().find("c"), nullptr);
    EXPECT_EQ(moved.root().find("a")->find("a"), nullptr) << "a string has no members";
}

}  // namespace
