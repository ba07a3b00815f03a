// Arbitrary runner scripts through the parser. A refused script must be a ScriptError naming
// "FILE:LINE:"; anything else (a crash, another exception, a hang) is a fault. An accepted
// script must keep its steps in line order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzz_support::QuietLog quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        app::Script script = app::parseScript(text, "fuzz.txt");
        int line = 0;
        for (const app::ScriptStep& step : script.steps) {
            if (step.line <= line) std::abort();
            line = step.line;
        }
    } catch (const app::ScriptError& e) {
        if (std::string_view(e.what()).rfind("fuzz.txt:", 0) != 0) std::abort();
    }
    return 0;
}
