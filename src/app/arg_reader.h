// The command-line reader both programs share (stackserve and stackserve-autoplay): options
// one at a time, "--name=value" or "--name value", and the checks every number goes through, so
// that the two programs word a bad argument alike.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// "what is wrong", to be shown as "PROGRAM: what is wrong" (exit status 2).
struct OptionsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ArgReader {
public:
    explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}
    bool done() const { return next_ >= args_.size(); }

    // The next option's name; a value after "=" is kept for value(). Throws OptionsError for
    // an argument that is not an option.
    std::string name();
    std::string value(const std::string& option);
    std::string nonEmptyValue(const std::string& option);
    // A flag must not come with "=value".
    void noValue(const std::string& option) const;

private:
    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
    std::optional<std::string> pending_;
};

// Numbers of an option, whole text only, within [min, max]; otherwise an OptionsError naming the option.
long long wholeOption(const std::string& option, const std::string& text, long long min, long long max);
std::uint64_t seedOption(const std::string& option, const std::string& text);
double secondsOption(const std::string& option, const std::string& text, double min, double max);

// The time per frame: small enough steps would make "wait" and level limits count more frames
// than a run can hold.
constexpr double kMinDelta = 0.0001;
constexpr double kMaxDelta = 10;
double deltaOption(const std::string& text);  // --delta

}  // namespace app
