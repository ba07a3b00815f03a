#include <map>
#include <variant>

#include "host/log.h"
#include "host/settings_store.h"

namespace host {
namespace {

class MemorySettingsStore : public SettingsStore {
public:
    std::int32_t getInt(std::string_view key, std::int32_t fallback) override { return get<std::int32_t>(key, fallback, "int"); }
    float getFloat(std::string_view key, float fallback) override { return get<float>(key, fallback, "float"); }
    std::string getString(std::string_view key, std::string_view fallback) override {
        return get<std::string>(key, std::string(fallback), "string");
    }
    bool hasKey(std::string_view key) override { return values_.count(std::string(key)) > 0; }
    void setInt(std::string_view key, std::int32_t v) override { values_[std::string(key)] = v; }
    void setFloat(std::string_view key, float v) override { values_[std::string(key)] = v; }
    void setString(std::string_view key, std::string_view v) override { values_[std::string(key)] = std::string(v); }

private:
    template <class T>
    T get(std::string_view key, T fallback, const char* typeName) {
        auto it = values_.find(std::string(key));
        if (it == values_.end()) return fallback;
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        log::warning("settings key '" + std::string(key) + "' read as " + typeName + " but holds another type");
        return fallback;
    }
    std::map<std::string, std::variant<std::int32_t, float, std::string>> values_;
};

}  // namespace

std::unique_ptr<SettingsStore> makeMemorySettingsStore() { return std::make_unique<MemorySettingsStore>(); }

}  // namespace host
