// Arbitrary scene files through the scene loader, with the game's behaviours registered and the
// shipped content around them (templates, pictures and sounds the input may name). A refused
// file must be a SceneError and leave nothing of itself in the world; anything else (a crash,
// another exception, a hang) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_components.h"
#include "fuzz_support.h"
#include "host/host.h"
#include "host/scene_files.h"

namespace fs = std::filesystem;

namespace {

// A copy of the content folder whose scenes/Fuzz.json is the input.
const std::string& contentDir() {
    static const std::string dir = [] {
        fs::path copy = fuzz_support::scratch() / "content";
        fs::copy(STACKSERVE_CONTENT_DIR, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return copy.string();
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzz_support::QuietLog quiet;
    registerGameComponents();
    contentDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::writeFile(fs::path(contentDir()) / "scenes" / "Fuzz.json",
                            std::string(reinterpret_cast<const char*>(data), size));
    host::World world(host::makeMemorySettingsStore());
    host::SceneFiles files(contentDir());
    try {
        files.loadInto(world, "Fuzz");
    } catch (const host::SceneError&) {
        if (!world.allObjects().empty()) std::abort();  // a refused file left objects behind
    }
    return 0;
}
