// What both settings stores share: values held in memory, read back as the type asked for.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "host/log.h"
#include "host/settings_store.h"

namespace host::settings_values {

using Value = SettingsBatch::Value;
using Map = std::map<std::string, Value, std::less<>>;

inline const char* typeName(const Value& v) {
    static constexpr const char* names[] = {"int", "float", "string"};
    return names[v.index()];
}

// The value as T, or the fallback (with a warning) when the key holds another type.
template <class T>
T as(std::string_view key, const Value& value, T fallback) {
    if (auto* v = std::get_if<T>(&value)) return *v;
    static constexpr const char* wanted = std::is_same_v<T, std::int32_t> ? "int"
                                          : std::is_same_v<T, float>      ? "float"
                                                                          : "string";
    log::warning("settings key '" + std::string(key) + "' read as " + wanted + " but holds " + typeName(value));
    return fallback;
}

inline void put(Map& map, const SettingsBatch& batch) {
    for (auto& e : batch.entries()) map.insert_or_assign(e.key, e.value);
}

}  // namespace host::settings_values
