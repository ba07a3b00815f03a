// The persistent key-value store of 32-bit ints, floats and strings. Each key holds one type;
// reading a key with another type returns the default and logs a warning. A value is durable
// as soon as its set call has returned.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host {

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
};

// Opens (creating if needed) the SQLite store in dataDir/settings.db. A damaged or unreadable
// file is reported in the log, moved aside as settings.db.damaged-YYYYMMDD-HHMMSS, and a fresh
// store is used.
std::unique_ptr<SettingsStore> openSettingsStore(const std::string& dataDir);

// The default data folder: $STACKSERVE_DATA_DIR, else $XDG_DATA_HOME/stackserve, else
// ~/.local/share/stackserve.
std::string defaultDataDir();

// A store that lives in memory only (tests and tools that must not touch the disk).
std::unique_ptr<SettingsStore> makeMemorySettingsStore();

}  // namespace host
