// Strict reading of numbers typed on the command line and in scripts: the whole text must be
// the number, or there is none.
#pragma once

#include <optional>
#include <string_view>

namespace app {

std::optional<long long> wholeNumber(std::string_view text);  // "-12", "300"
std::optional<double> decimalNumber(std::string_view text);   // "0.5", "-3", "1e-3"; finite only

}  // namespace app
