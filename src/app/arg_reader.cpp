/*
 * Walks an argument list with a cursor and turns option text into range-checked numbers. While
 * done() is false, name() takes an option, then value(), nonEmptyValue() or noValue() settles what
 * follows it. name() itself does not check for the end of the list.
 */
#include "app/arg_reader.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <utility>

#include "app/numbers.h"

namespace app {

std::string ArgReader::name() {
    std::string arg = args_[next_++];
    // Drops a "=value" the previous option left unclaimed, so it cannot pass to this one.
    pending_.reset();
    if (arg.starts_with("--")) {
        // Splits at the first "=": "--delta=0.5" leaves "--delta" in arg and "0.5" in pending_.
        if (auto eq = arg.find('='); eq != std::string::npos) {
            pending_ = arg.substr(eq + 1);
            arg.resize(eq);
        }
    } else if (!arg.starts_with("-")) {
        throw OptionsError("unexpected argument '" + arg + "' (options start with --; see --help)");
    }
    return arg;
}

std::string ArgReader::value(const std::string& option) {
    // Emptying pending_ makes a second call read the next argument, not the same text again.
    if (pending_) return *std::exchange(pending_, std::nullopt);
    if (done()) throw OptionsError(option + " needs a value");
    return args_[next_++];
}

std::string ArgReader::nonEmptyValue(const std::string& option) {
    std::string v = value(option);
    if (v.empty()) throw OptionsError(option + " needs a value");
    return v;
}

void ArgReader::noValue(const std::string& option) const {
    if (pending_) throw OptionsError(option + " takes no value");
}

long long wholeOption(const std::string& option, const std::string& text, long long min, long long max) {
    auto n = wholeNumber(text);
    if (!n || *n < min || *n > max)
        throw OptionsError(option + ": expected a whole number from " + std::to_string(min) + " to " +
                           std::to_string(max) + ", got '" + text + "'");
    return *n;
}

std::uint64_t seedOption(const std::string& option, const std::string& text) {
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // "12x" parses as 12 but leaves end short of the text; a sign or an overflow sets ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw OptionsError(option + ": expected a whole number from 0 to 18446744073709551615, got '" + text + "'");
    return v;
}

namespace {
// 0.0001, 10, 1000000: as a person writes them.
std::string shown(double seconds) {
    // A stream's default six digits would print 1000000 as 1e+06, so whole numbers go through an
    // integer.
    if (seconds == std::floor(seconds)) return std::to_string((long long)seconds);
    std::ostringstream out;
    out << seconds;
    return out.str();
}
}  // namespace

double secondsOption(const std::string& option, const std::string& text, double min, double max) {
    auto d = decimalNumber(text);
    if (!d || *d < min || *d > max)
        throw OptionsError(option + ": expected seconds from " + shown(min) + " to " + shown(max) + ", got '" + text + "'");
    return *d;
}

double deltaOption(const std::string& text) { return secondsOption("--delta", text, kMinDelta, kMaxDelta); }

}  // namespace app
