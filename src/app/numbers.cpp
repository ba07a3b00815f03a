#include "app/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace app {

std::optional<long long> wholeNumber(std::string_view text) {
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> decimalNumber(std::string_view text) {
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    double value = 0;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    // The web build's libc++ (Emscripten 3.1.6) has no floating-point from_chars; strtod reads
    // the same decimal forms once what it alone would take (spaces, hex) is turned away.
    if (text.empty() || text.find_first_of(" \t\n\r\f\vxXpP") != std::string_view::npos) return std::nullopt;
    std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
#else
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
#endif
    return value;
}

}  // namespace app
