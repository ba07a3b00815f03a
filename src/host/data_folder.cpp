// The desktop's data folder (the browser has its own, beside its settings store).
#include "host/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "host/log.h"

namespace host {
namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one come out alike, so either way the next choice is tried.
std::string envOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

std::string defaultDataDir() {
    fs::path dir;
    if (std::string own = envOrEmpty("STACKSERVE_DATA_DIR"); !own.empty()) {
        dir = own;
    } else if (std::string xdg = envOrEmpty("XDG_DATA_HOME"); !xdg.empty()) {
        dir = fs::path(xdg) / "stackserve";
    } else {
        std::string home = envOrEmpty("HOME");
        if (home.empty())
            if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir ? pw->pw_dir : "";
        // With no home known, the working folder stands in for it; current_path() throws if it
        // cannot be read.
        dir = (home.empty() ? fs::current_path() : fs::path(home)) / ".local" / "share" / "stackserve";
    }
    // With an error_code, a failed creation is logged instead of thrown. The path is returned all
    // the same, so a result does not prove that the folder exists.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) log::error("cannot create the data folder " + dir.string() + ": " + ec.message());
    return dir.string();
}

}  // namespace host
