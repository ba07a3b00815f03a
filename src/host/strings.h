// The string table: every text a player reads, in each language the game speaks, from one file
// (content/strings.json). Scene texts name their entry in a TextMesh's "textKey"; code asks
// World::strings().text(key). Log lines are not player texts and stay out of the table.
//
//   {"languages": ["en", "zh"],
//    "texts": {"menu.career": {"en": "Career", "zh": "生涯模式"},
//              "coins.balance": {"en": "Coins: {0}", "zh": "金币：{0}"}}}
//
// The first language is the fallback. Every text must carry every language, so a missing
// translation is found when the file loads, not when a player opens that screen.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct StringsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Strings {
public:
    // Reads the table; throws StringsError naming the file and the entry at fault.
    void load(const std::string& path);
    void loadFromText(std::string_view json, const std::string& shownPath);
    bool loaded() const { return !languages_.empty(); }

    const std::vector<std::string>& languages() const { return languages_; }
    bool speaks(std::string_view language) const;
    const std::string& language() const { return language_; }
    // Ignored (with a warning) for a language the table does not have.
    void setLanguage(const std::string& language);

    bool has(std::string_view key) const { return texts_.count(std::string(key)) > 0; }
    // The text in the current language, "{0}", "{1}"... replaced by the arguments. An unknown
    // key is logged once and shows as the key itself, so a screen still works.
    std::string text(std::string_view key, const std::vector<std::string>& args = {}) const;

private:
    std::vector<std::string> languages_;
    std::string language_ = "en";
    std::map<std::string, std::map<std::string, std::string>, std::less<>> texts_;
    mutable std::set<std::string, std::less<>> reportedMissing_;
};

// The language of the user's system as a language code ("zh", "en", ...): the first of
// LC_ALL, LC_MESSAGES and LANG that is set; "en" for none or for "C"/"POSIX".
std::string systemLanguage();
// "zh_CN.UTF-8" -> "zh", "en-US" -> "en", "C" -> "en".
std::string languageOfLocale(std::string_view locale);

}  // namespace host
