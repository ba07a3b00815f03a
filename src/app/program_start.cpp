/*
 * Parses argv into AppOptions, turning a parse error into kExitBadInput, a help request into
 * kExitOk and anything else into an empty optional, so the caller goes on.
 */
#include "app/program_start.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/headless_runner.h"

namespace app {

std::optional<int> readCommandLine(int argc, char** argv, AppOptions& options) {
    try {
        options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const OptionsError& e) {
        std::cerr << "stackserve: " << e.what() << '\n';
        return kExitBadInput;
    }
    if (options.help) {
        std::cout << usage();
        return kExitOk;
    }
    return std::nullopt;
}

}  // namespace app
