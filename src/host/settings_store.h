// The persistent key-value store of 32-bit ints, floats and strings. Each key holds one type;
// reading a key with another type returns the default and logs a warning. A value is durable
// as soon as its set call has returned; values that belong together (a purchase: the money and
// the item) are written together with setMany, all of them or none.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

// Values to be written in one go:  settings.setMany(SettingsBatch().setInt(a, 1).setInt(b, 2));
class SettingsBatch {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };
    SettingsBatch& setInt(std::string_view key, std::int32_t value) { return add(key, value); }
    SettingsBatch& setFloat(std::string_view key, float value) { return add(key, value); }
    SettingsBatch& setString(std::string_view key, std::string_view value) { return add(key, std::string(value)); }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    SettingsBatch& add(std::string_view key, Value value) {
        entries_.push_back({std::string(key), std::move(value)});
        return *this;
    }
    std::vector<Entry> entries_;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) = 0;
    virtual float getFloat(std::string_view key, float fallback = 0.0f) = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = "") = 0;
    virtual bool hasKey(std::string_view key) = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    // Writes every value of the batch in one transaction: after a kill at any moment either all
    // of them are stored or none. A key set twice in a batch keeps the later value.
    virtual void setMany(const SettingsBatch& batch) = 0;
    // Empty while values reach the disk; otherwise a short sentence for the player saying that
    // progress is not being saved and why (the values are kept in memory meanwhile).
    virtual std::string savingProblem() { return {}; }
};

// How often a store that cannot write its file tries again.
inline constexpr std::chrono::milliseconds kSettingsRetryInterval{5000};

// Opens (creating if needed) the SQLite store in dataDir/settings.db. A damaged file (not a
// database, a failed integrity check, a schema not ours, an empty file) is reported in the log,
// moved aside as settings.db.damaged-YYYYMMDD-HHMMSS, and a fresh store is used. A file that is
// intact but cannot be written now (full disk, read-only file or folder, locked by another
// program) is left alone: its values are read, new values are kept in memory, savingProblem()
// says so, and writing is tried again every retryInterval.
std::unique_ptr<SettingsStore> openSettingsStore(const std::string& dataDir,
                                                 std::chrono::milliseconds retryInterval = kSettingsRetryInterval);

// A store that lives in memory only (tests and tools that must not touch the disk).
std::unique_ptr<SettingsStore> makeMemorySettingsStore();

}  // namespace host
