/*
 * Holds settings in a map in memory, so they last as long as the store object: setters overwrite
 * the entry for a key, and the typed getters share one template that turns a missing key into the
 * caller's fallback.
 */
#include "host/settings_values.h"

namespace host {
namespace {

namespace sv = settings_values;

class MemorySettingsStore : public SettingsStore {
public:
    std::int32_t getInt(std::string_view key, std::int32_t fallback) override { return get(key, fallback); }
    float getFloat(std::string_view key, float fallback) override { return get(key, fallback); }
    std::string getString(std::string_view key, std::string_view fallback) override {
        // Copying the fallback makes T std::string, so the result owns its characters instead of
        // viewing the caller's.
        return get(key, std::string(fallback));
    }
    bool hasKey(std::string_view key) override { return values_.find(key) != values_.end(); }
    // A key has one entry whatever its type: setFloat after setInt on the same key replaces the
    // int.
    void setInt(std::string_view key, std::int32_t v) override { values_.insert_or_assign(std::string(key), v); }
    void setFloat(std::string_view key, float v) override { values_.insert_or_assign(std::string(key), v); }
    void setString(std::string_view key, std::string_view v) override {
        values_.insert_or_assign(std::string(key), std::string(v));
    }
    void setMany(const SettingsBatch& batch) override { sv::put(values_, batch); }

private:
    template <class T>
    T get(std::string_view key, T fallback) {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : sv::as<T>(key, it->second, std::move(fallback));
    }
    sv::Map values_;
};

}  // namespace

std::unique_ptr<SettingsStore> makeMemorySettingsStore() { return std::make_unique<MemorySettingsStore>(); }

}  // namespace host
