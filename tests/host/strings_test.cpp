/*
 * Tests looking up translated texts, replacing the table with a bad one and working out the
 * system's language. The first three tests load the same small table and differ in when the
 * language is chosen and what is loaded afterwards. The last one changes the process environment
 * and puts it back at its end.
 */
#include "host/strings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/log.h"

using ::testing::HasSubstr;

namespace {

// The English pair text takes its arguments out of order: given 24 and 3, {1} becomes 3 and {0}
// becomes 24.
const char* kTable = R"({"languages": ["en", "zh"], "texts": {
  "coins": {"en": "Coins: {0}", "zh": "金币：{0}"},
  "pair": {"en": "{1} of {0}, {2}{x}", "zh": "{0}/{1}"}}})";

TEST(Strings, TextsComeInTheCurrentLanguageWithTheirArgumentsFilledIn) {
    host::Strings s;
    s.loadFromText(kTable, "strings.json");
    EXPECT_EQ(s.language(), "en");
    EXPECT_EQ(s.text("coins", {"120"}), "Coins: 120");
    EXPECT_EQ(s.text("pair", {"24", "3"}), "3 of 24, {x}") << "a missing argument is empty; a non-number stays";
    s.setLanguage("zh");
    EXPECT_EQ(s.text("coins", {"7"}), "金币：7");

    host::LogCapture logs;
    s.setLanguage("fr");  // not in the table: stays
    EXPECT_EQ(s.language(), "zh");
    EXPECT_EQ(s.text("nope"), "nope");
    EXPECT_EQ(s.text("nope"), "nope");
    EXPECT_EQ(logs.entries().size(), 2u) << "one warning for the language, one error for the key (once)";
}

TEST(Strings, ALanguageChosenBeforeTheTableLoadsIsKeptIfTheTableSpeaksIt) {
    host::Strings zh, fr;
    zh.setLanguage("zh");
    zh.loadFromText(kTable, "strings.json");
    EXPECT_EQ(zh.text("coins", {"1"}), "金币：1");
    // No table is loaded yet, so the choice can't be checked here. Loading settles it, and fr
    // gives way to en, the first in the list.
    fr.setLanguage("fr");
    fr.loadFromText(kTable, "strings.json");
    EXPECT_EQ(fr.language(), "en") << "the first language is the fallback";
}

TEST(Strings, ABadTableIsRefusedWithItsFaultNamedAndTheOldTableKept) {
    struct Bad {
        const char* json;
        const char* message;
    };
    const Bad cases[] = {
        {"{", "bad JSON"},
        {R"({"texts": {}})", "expected {\"languages\""},
        {R"({"languages": [], "texts": {}})", "non-empty list"},
        {R"({"languages": ["en", 3], "texts": {}})", "language codes"},
        {R"({"languages": ["en", "zh"], "texts": {"a": "A"}})", "text \"a\": expected {"},
        {R"({"languages": ["en", "zh"], "texts": {"a": {"en": "A"}}})", "text \"a\" has no \"zh\""},
        {R"({"languages": ["en"], "texts": {"a": {"en": "A", "de": "A"}}})", "language \"de\" is not in"},
        {R"({"languages": ["en"], "texts": {"a": {"en": 1}}})", "\"en\" must be a string"},
    };
    for (const Bad& bad : cases) {
        // Each row gets a new object with a good table, so the lookup after the failed load shows
        // that the refused table replaced nothing.
        host::Strings s;
        s.loadFromText(kTable, "strings.json");
        try {
            s.loadFromText(bad.json, "content/strings.json");
            // Records the failure without leaving the loop, so the remaining rows are still tried.
            ADD_FAILURE() << bad.json << " was accepted";
        } catch (const host::StringsError& e) {
            EXPECT_THAT(e.what(), HasSubstr("content/strings.json: ")) << bad.json;
            EXPECT_THAT(e.what(), HasSubstr(bad.message)) << bad.json;
        }
        EXPECT_EQ(s.text("coins", {"5"}), "Coins: 5") << bad.json;
    }
    host::Strings missing;
    EXPECT_THROW(missing.load("/nonexistent/strings.json"), host::StringsError);
}

TEST(Strings, TheSystemLanguageComesFromTheLocaleVariablesInTheirOrder) {
    // The part before "_" or "-" is the language; the C and POSIX locales and an empty name give
    // en.
    const std::pair<const char*, const char*> locales[] = {
        {"zh_CN.UTF-8", "zh"}, {"en_GB", "en"}, {"de-DE", "de"}, {"C", "en"}, {"POSIX", "en"}, {"C.UTF-8", "en"}, {"", "en"}};
    for (auto [locale, language] : locales) EXPECT_EQ(host::languageOfLocale(locale), language) << locale;

    // Values are copied because the pointer from getenv may go stale once setenv runs. A variable
    // that isn't set leaves its entry empty, which the last loop turns into unsetenv.
    std::string saved[3];
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    ::unsetenv("LC_ALL");
    ::setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    ::setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_EQ(host::systemLanguage(), "fr");
    ::setenv("LC_ALL", "zh_TW", 1);
    // LC_ALL now wins over LC_MESSAGES, which still says fr.
    EXPECT_EQ(host::systemLanguage(), "zh");
    for (int i = 0; i < 3; ++i)
        if (saved[i].empty())
            ::unsetenv(names[i]);
        else
            ::setenv(names[i], saved[i].c_str(), 1);
}

}  // namespace
