// A write to the settings store asked for by the tester: a script's `set` step or the
// command line's --set, checked before anything runs.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace host {
class SettingsStore;
}

namespace app {

enum class SettingType { Int, Float, String };

struct SettingWrite {
    SettingType type = SettingType::Int;
    std::string key;
    std::int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// "what is wrong" with a type or value; the caller says where.
struct SettingWriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

SettingType settingTypeOf(const std::string& text);  // int, float or string
SettingWrite settingWriteOf(const std::string& type, const std::string& key, const std::string& value);
void apply(const SettingWrite& write, host::SettingsStore& store);

}  // namespace app
