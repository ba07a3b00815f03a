// Arbitrary bytes as the settings file. Opening must never crash or hand out a value the file
// could not hold: the store either takes the file or moves it aside; either way it then works,
// and a value set in it comes back after reopening.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "host/settings_store.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzz_support::QuietLog quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fs::path dir = fuzz_support::scratch() / "data";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    fuzz_support::writeFile(dir / "settings.db", std::string(reinterpret_cast<const char*>(data), size));
    {
        auto store = host::openSettingsStore(dir.string());
        // Whatever the file held, reads are typed and sets work.
        (void)store->getInt("PlayerMoney");
        (void)store->getFloat("Level-1");
        (void)store->getString("gameMode");
        store->setMany(host::SettingsBatch().setInt("PlayerMoney", 1234).setString("gameMode", "CAREER"));
        if (!store->savingProblem().empty()) std::abort();  // a damaged file is replaced, never kept unwritable
    }
    auto reopened = host::openSettingsStore(dir.string());
    if (reopened->getInt("PlayerMoney") != 1234 || reopened->getString("gameMode") != "CAREER") std::abort();
    return 0;
}
