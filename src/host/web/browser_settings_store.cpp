// The settings store of the web build: one JSON document in the browser's localStorage, under
// the key "<dataDir>/settings.json".
//
// Why localStorage and not SQLite on the browser's IndexedDB file system: localStorage writes
// are synchronous. When setItem returns, the value is in the browser's storage for this origin:
// a reload reads it back, and the browser writes it to its profile on disk by itself and before
// it exits, so a browser restart keeps it too. IndexedDB (what a file system synced with
// FS.syncfs sits on) is asynchronous: a set would only have been queued when it returned, and a
// tab closed in that moment loses it. The document is small (a few hundred bytes), so every set
// writes it whole, and one setItem replaces it at once: there is never half a document.
//
// Opening checks the whole document (JSON, format tag, every value's type) before a single
// value is handed out; one that fails is reported, kept aside under
// "<dataDir>/settings.json.damaged-<time>", and a fresh store takes its place. A browser that
// refuses storage (private mode, storage switched off) or whose storage is full gets a clear
// message on the page and in the log; the game goes on with the values in memory.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "host/log.h"
#include "host/settings_store.h"

// Returns the stored text (malloc'ed, the caller frees), "" when there is none, or null when
// the browser's storage cannot be used at all (its error is in *error).
EM_JS(char*, stackserve_storage_read, (const char* key, char** error), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(key));
        return stringToNewUTF8(text === null ? "" : text);
    } catch (e) {
        HEAP32[error >> 2] = stringToNewUTF8(String(e && e.name ? e.name + ": " + e.message : e));
        return 0;
    }
});

// Writes the text; returns null, or the browser's error (malloc'ed). Tells the page about a
// failure so that the player sees it.
EM_JS(char*, stackserve_storage_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 0;
    } catch (e) {
        var why = String(e && e.name ? e.name + ": " + e.message : e);
        if (Module.onStorageProblem) Module.onStorageProblem(why);
        return stringToNewUTF8(why);
    }
});

EM_JS(void, stackserve_storage_unusable, (const char* why), {
    if (Module.onStorageProblem) Module.onStorageProblem(UTF8ToString(why));
});

namespace host {
namespace {

using nlohmann::json;
using Value = std::variant<std::int32_t, float, std::string>;

const char* const kFormat = "stackserve-settings-1";

struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string takeString(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

// Floats that JSON cannot hold (infinities, NaN) are written as the strings "inf", "-inf", "nan".
json floatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return f;
}

float floatFromJson(const json& v, const std::string& key) {
    if (v.is_number()) return v.get<float>();
    if (v == "nan") return NAN;
    if (v == "inf") return INFINITY;
    if (v == "-inf") return -INFINITY;
    throw Unreadable("key '" + key + "': a float holds " + v.dump());
}

Value valueFromJson(const std::string& key, const json& row) {
    if (!row.is_object() || !row.contains("t") || !row.contains("v"))
        throw Unreadable("key '" + key + "': not a {\"t\", \"v\"} pair");
    const json& t = row["t"];
    const json& v = row["v"];
    if (t == "int") {
        if (!v.is_number_integer() || v.get<std::int64_t>() < INT32_MIN || v.get<std::int64_t>() > INT32_MAX)
            throw Unreadable("key '" + key + "': an int holds " + v.dump());
        return std::int32_t(v.get<std::int64_t>());
    }
    if (t == "float") return floatFromJson(v, key);
    if (t == "string") {
        if (!v.is_string()) throw Unreadable("key '" + key + "': a string holds " + v.dump());
        return v.get<std::string>();
    }
    throw Unreadable("key '" + key + "': unknown type " + t.dump());
}

std::map<std::string, Value> parseDocument(const std::string& text) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        throw Unreadable(std::string("not JSON (") + e.what() + ")");
    }
    if (!doc.is_object() || doc.value("format", json()) != kFormat || !doc.contains("values") || !doc["values"].is_object())
        throw Unreadable(std::string("not a settings document (no \"format\": \"") + kFormat + "\" and \"values\")");
    std::map<std::string, Value> values;
    for (auto& [key, row] : doc["values"].items()) values[key] = valueFromJson(key, row);
    return values;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", std::gmtime(&now));
    return buf;
}

class BrowserSettingsStore : public SettingsStore {
public:
    BrowserSettingsStore(std::string key, std::map<std::string, Value> values, bool writable)
        : key_(std::move(key)), values_(std::move(values)), writable_(writable) {}

    std::int32_t getInt(std::string_view key, std::int32_t fallback) override { return get<std::int32_t>(key, fallback, "int"); }
    float getFloat(std::string_view key, float fallback) override { return get<float>(key, fallback, "float"); }
    std::string getString(std::string_view key, std::string_view fallback) override {
        return get<std::string>(key, std::string(fallback), "string");
    }
    bool hasKey(std::string_view key) override { return values_.count(std::string(key)) > 0; }
    void setInt(std::string_view key, std::int32_t v) override { set(key, v); }
    void setFloat(std::string_view key, float v) override { set(key, v); }
    void setString(std::string_view key, std::string_view v) override { set(key, std::string(v)); }
    // One document written by one setItem: the batch is stored whole or not at all.
    void setMany(const SettingsBatch& batch) override {
        for (const auto& e : batch.entries()) values_[e.key] = e.value;
        if (writable_) save();
    }
    std::string savingProblem() override {
        if (!writable_) return "Progress is not being saved: the browser refuses to store it here.";
        if (failing_) return "Progress is not being saved: " + lastError_ + ".";
        return {};
    }

private:
    template <class T>
    T get(std::string_view key, T fallback, const char* typeName) {
        auto it = values_.find(std::string(key));
        if (it == values_.end()) return fallback;
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        log::warning("settings key '" + std::string(key) + "' read as " + typeName + " but holds another type");
        return fallback;
    }

    void set(std::string_view key, Value v) {
        values_[std::string(key)] = std::move(v);
        if (writable_) save();
    }

    void save() {
        json rows = json::object();
        for (const auto& [k, v] : values_) {
            if (auto* i = std::get_if<std::int32_t>(&v)) rows[k] = {{"t", "int"}, {"v", *i}};
            else if (auto* f = std::get_if<float>(&v)) rows[k] = {{"t", "float"}, {"v", floatToJson(*f)}};
            else rows[k] = {{"t", "string"}, {"v", std::get<std::string>(v)}};
        }
        json doc = {{"format", kFormat}, {"values", rows}};
        std::string error = takeString(stackserve_storage_write(key_.c_str(), doc.dump().c_str()));
        if (error.empty()) {
            if (failing_) log::warning("settings store " + key_ + " is saved again");
            failing_ = false;
        } else if (!failing_) {
            // Said once per run of failures, not on every set; what was stored before stays, and
            // the next set tries again.
            failing_ = true;
            lastError_ = error.find("Quota") != std::string::npos ? "the browser's storage for this site is full"
                                                                  : "the browser's storage fails (" + error + ")";
            log::error("settings store " + key_ + " cannot be saved (" + error +
                       "); the last saved progress stays, newer values live only until the page closes");
        }
    }

    std::string key_;
    std::map<std::string, Value> values_;
    bool writable_;
    bool failing_ = false;
    std::string lastError_;
};

}  // namespace

// No retry timer: every set tries the browser's storage again.
std::unique_ptr<SettingsStore> openSettingsStore(const std::string& dataDir, std::chrono::milliseconds) {
    std::string key = dataDir + "/settings.json";
    char* errorText = nullptr;
    char* stored = stackserve_storage_read(key.c_str(), &errorText);
    if (!stored) {
        std::string why = takeString(errorText);
        log::error("settings store " + key + " cannot be used: the browser refuses its storage (" + why +
                   "); settings will not be saved in this run");
        stackserve_storage_unusable(why.c_str());
        return std::make_unique<BrowserSettingsStore>(key, std::map<std::string, Value>{}, false);
    }
    std::string text = takeString(stored);
    if (text.empty()) return std::make_unique<BrowserSettingsStore>(key, std::map<std::string, Value>{}, true);
    try {
        return std::make_unique<BrowserSettingsStore>(key, parseDocument(text), true);
    } catch (const Unreadable& e) {
        std::string aside = key + ".damaged-" + timestamp();
        std::string error = takeString(stackserve_storage_write(aside.c_str(), text.c_str()));
        if (!error.empty()) {
            // Without a copy aside, overwriting would lose what is there: keep it and save nothing.
            log::error("settings store " + key + " is damaged (" + e.what() + ") and cannot be kept aside (" + error +
                       "); settings will not be saved in this run");
            return std::make_unique<BrowserSettingsStore>(key, std::map<std::string, Value>{}, false);
        }
        log::error("settings store " + key + " is damaged (" + e.what() + "); moved aside as " + aside +
                   " and starting with a fresh store");
        return std::make_unique<BrowserSettingsStore>(key, std::map<std::string, Value>{}, true);
    }
}

}  // namespace host
