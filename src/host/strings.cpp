/*
 * Parses a JSON string table, checks it in full, and serves texts from it by key in the current
 * language. Loading reads the file into memory, passes it to loadFromText, and swaps the result in
 * at the end, so a StringsError leaves the earlier table usable. Lookups then rely on what loading
 * checked: at least one language, and a translation in each of them for every entry. The free
 * functions at the end derive a language code from the environment without touching the table.
 */
#include "host/strings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "host/json.h"
#include "host/log.h"

namespace host {

namespace {
[[noreturn]] void fail(const std::string& file, const std::string& what) { throw StringsError(file + ": " + what); }
}  // namespace

void Strings::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path, "cannot open the string table");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    loadFromText(text, path);
}

void Strings::loadFromText(std::string_view text, const std::string& shown) {
    // Declared outside the try block so the parsed document outlives it for the checks below.
    JsonDocument read;
    try {
        read = JsonDocument::parse(std::string(text));
    } catch (const JsonError& e) {
        fail(shown, std::string("bad JSON: ") + e.what());
    }
    const JsonValue& doc = read.root();
    const JsonValue* langs = doc.find("languages");
    const JsonValue* entries = doc.find("texts");
    if (!langs || !entries) fail(shown, "expected {\"languages\": [...], \"texts\": {...}}");
    if (!langs->isList() || langs->empty()) fail(shown, "\"languages\" must be a non-empty list such as [\"en\", \"zh\"]");
    std::vector<std::string> languages;
    for (const JsonValue& l : *langs) {
        if (!l.isString() || l.asString().empty()) fail(shown, "\"languages\": expected language codes, got " + l.dump());
        languages.emplace_back(l.asString());
    }
    if (!entries->isObject()) fail(shown, "\"texts\" must be an object of entries");
    decltype(texts_) texts;
    // Members come in the order of their keys, the maps' own order: each goes in at the end.
    for (const JsonMember& entry : entries->members()) {
        const std::string key(entry.key);
        if (!entry.value.isObject()) fail(shown, "text \"" + key + "\": expected {\"en\": \"...\", ...}");
        // If the key is already present, emplace_hint returns the existing entry, so the hint
        // affects speed and not the result.
        auto& byLanguage = texts.emplace_hint(texts.end(), key, std::map<std::string, std::string>())->second;
        for (const JsonMember& translation : entry.value.members()) {
            const std::string lang(translation.key);
            if (!translation.value.isString()) fail(shown, "text \"" + key + "\": \"" + lang + "\" must be a string");
            if (std::find(languages.begin(), languages.end(), lang) == languages.end())
                fail(shown, "text \"" + key + "\": language \"" + lang + "\" is not in \"languages\"");
            byLanguage.emplace_hint(byLanguage.end(), lang, translation.value.asString());
        }
        for (auto& lang : languages)
            if (!byLanguage.count(lang)) fail(shown, "text \"" + key + "\" has no \"" + lang + "\"");
    }
    // Only a table that loaded whole replaces the one in use.
    languages_ = std::move(languages);
    texts_ = std::move(texts);
    // The current choice survives a reload if the new table has it. front() is valid because an
    // empty language list was rejected above.
    if (!speaks(language_)) language_ = languages_.front();
}

bool Strings::speaks(std::string_view language) const {
    return std::find(languages_.begin(), languages_.end(), language) != languages_.end();
}

// Before a table is loaded any code is accepted; loadFromText later replaces it if the table lacks
// it.
void Strings::setLanguage(const std::string& language) {
    if (!loaded() || speaks(language)) {
        language_ = language;
        return;
    }
    log::warning("no texts in language \"" + language + "\"; staying with \"" + language_ + "\"");
}

std::string Strings::text(std::string_view key, const std::vector<std::string>& args) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        // insert reports true only the first time a key is added, which keeps a text drawn
        // repeatedly from flooding the log.
        if (reportedMissing_.insert(std::string(key)).second) log::error("strings: no text \"" + std::string(key) + "\"");
        return std::string(key);
    }
    auto found = it->second.find(language_);
    const std::string& pattern = found != it->second.end() ? found->second : it->second.begin()->second;
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        std::size_t close = pattern.find('}', i);
        // For "Coins: {0}" with argument "50", i is 7 and close is 9, so digits is "0" and "50" is
        // appended. Empty braces and non-digit names such as "{name}" are copied as they stand.
        if (pattern[i] == '{' && close != std::string::npos && close > i + 1) {
            std::string digits = pattern.substr(i + 1, close - i - 1);
            if (std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
                std::size_t n = std::stoul(digits);
                // A number past the last argument yields nothing. Inserted arguments are not
                // scanned for placeholders, since the loop walks only the pattern.
                out += n < args.size() ? args[n] : "";
                i = close;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string languageOfLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        // The cast matters because isalpha is undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C.UTF-8" stops at the dot, leaving "c", and so gives "en".
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
}

std::string systemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // An empty variable counts as unset, but LC_ALL=C ends the search with "en" whatever LANG
        // says.
        if (v && *v) return languageOfLocale(v);
    }
    return "en";
}

}  // namespace host
