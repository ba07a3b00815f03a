// Arbitrary bytes through the engine's JSON reader and the JSON library side by side: both must
// accept or both refuse, read the same values (numbers bit for bit, members in the same order)
// and dump them alike; a refusal names the library's message. A crash, a hang or any difference
// is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <nlohmann/json.hpp>

#include "host/json.h"
#include "testkit/json_same.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json theirs;
    std::string refusal;
    try {
        theirs = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        refusal = e.what();
    }
    try {
        host::JsonDocument ours = host::JsonDocument::parse(text);
        if (!refusal.empty()) {
            std::fprintf(stderr, "accepted what the library refuses: %s\n", refusal.c_str());
            std::abort();
        }
        std::string difference = testkit::jsonDifference(ours.root(), theirs);
        if (!difference.empty() || ours.root().dump() != theirs.dump()) {
            std::fprintf(stderr, "read otherwise than the library: %s\n", difference.c_str());
            std::abort();
        }
    } catch (const host::JsonError& e) {
        // Nested past the limit is refused before the library is asked; it may accept it.
        if (!e.tooDeep && e.what() != refusal) {
            std::fprintf(stderr, "refused (%s) what the library %s\n", e.what(), refusal.empty() ? "accepts" : refusal.c_str());
            std::abort();
        }
    }
    return 0;
}
