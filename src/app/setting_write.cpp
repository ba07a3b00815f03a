/*
 * Turns a type word, a key and a value text into a checked SettingWrite, then carries it out on a
 * store. settingWriteOf fills only the value field that matches the type and apply reads that same
 * field, so the two switches must stay in step. Bad input throws before there is a write to apply.
 */
#include "app/setting_write.h"

#include <cmath>
#include <limits>

#include "app/numbers.h"
#include "host/settings_store.h"

namespace app {

SettingType settingTypeOf(const std::string& text) {
    if (text == "int") return SettingType::Int;
    if (text == "float") return SettingType::Float;
    if (text == "string") return SettingType::String;
    throw SettingWriteError("unknown setting type '" + text + "' (int, float or string)");
}

SettingWrite settingWriteOf(const std::string& type, const std::string& key, const std::string& value) {
    SettingWrite w;
    w.type = settingTypeOf(type);
    w.key = key;
    if (key.empty()) throw SettingWriteError("the setting key is empty");
    switch (w.type) {
        case SettingType::Int: {
            auto n = wholeNumber(value);
            // The range is tested before the cast, which could change the number: 2147483647
            // passes, 2147483648 is refused.
            if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max())
                throw SettingWriteError("expected a 32-bit whole number, got '" + value + "'");
            w.intValue = std::int32_t(*n);
            break;
        }
        case SettingType::Float: {
            auto d = decimalNumber(value);
            // Tested after narrowing: 1e39 is finite as a double but infinite as a float, so it is
            // refused.
            if (!d || !std::isfinite(float(*d))) throw SettingWriteError("expected a number, got '" + value + "'");
            w.floatValue = float(*d);
            break;
        }
        case SettingType::String: w.stringValue = value; break;
    }
    return w;
}

void apply(const SettingWrite& w, host::SettingsStore& store) {
    switch (w.type) {
        case SettingType::Int: store.setInt(w.key, w.intValue); break;
        case SettingType::Float: store.setFloat(w.key, w.floatValue); break;
        case SettingType::String: store.setString(w.key, w.stringValue); break;
    }
}

}  // namespace app
