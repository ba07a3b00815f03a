// Arbitrary command lines (the input split into arguments at newlines) through the option
// parser. A refused command line must be an OptionsError; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzz_support::QuietLog quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') args.emplace_back();
        else args.back() += char(data[i]);
    }
    if (args.size() == 1 && args[0].empty()) args.clear();
    try {
        app::AppOptions options = app::parseOptions(args);
        if (options.contentDir.empty()) __builtin_trap();  // always set on success
    } catch (const app::OptionsError&) {
    }
    return 0;
}
