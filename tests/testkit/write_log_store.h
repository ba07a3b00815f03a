// A settings store in memory that writes down each write as the keys it set together: a set
// call is a write of one key, a batch one write of all its keys. Tests see through it which
// values the game saves together, so that a purchase or a level choice split over several
// writes (half of it lost to a kill in between) shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/settings_store.h"

namespace testkit {

class WriteLogStore : public host::SettingsStore {
public:
    std::vector<std::vector<std::string>> writes;  // each write's keys, in the order set

    std::int32_t getInt(std::string_view key, std::int32_t fallback) override { return inner_->getInt(key, fallback); }
    float getFloat(std::string_view key, float fallback) override { return inner_->getFloat(key, fallback); }
    std::string getString(std::string_view key, std::string_view fallback) override {
        return inner_->getString(key, fallback);
    }
    bool hasKey(std::string_view key) override { return inner_->hasKey(key); }
    void setInt(std::string_view key, std::int32_t value) override { setMany(host::SettingsBatch().setInt(key, value)); }
    void setFloat(std::string_view key, float value) override { setMany(host::SettingsBatch().setFloat(key, value)); }
    void setString(std::string_view key, std::string_view value) override {
        setMany(host::SettingsBatch().setString(key, value));
    }
    void setMany(const host::SettingsBatch& batch) override {
        std::vector<std::string> keys;
        for (const auto& e : batch.entries()) keys.push_back(e.key);
        writes.push_back(std::move(keys));
        inner_->setMany(batch);
    }

private:
    std::unique_ptr<host::SettingsStore> inner_ = host::makeMemorySettingsStore();
};

}  // namespace testkit
