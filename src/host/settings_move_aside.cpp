#include "host/settings_move_aside.h"

#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace host::settings_move_aside {
namespace fs = std::filesystem;

namespace {

// What SQLite keeps beside a database file: a write-ahead log with its index, or a rollback journal.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// <path>.damaged-<time>, with -2, -3 ... when that name (or a companion of it) is taken.
std::string freshAsideName(const std::string& path) {
    std::string stamp = timestamp(), aside = path + ".damaged-" + stamp;
    auto taken = [](const std::string& name) {
        if (exists(name)) return true;
        for (const char* suffix : kCompanions)
            if (exists(name + suffix)) return true;
        return false;
    };
    for (int n = 2; taken(aside); ++n) aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
    return aside;
}

bool isCompanion(const std::string& name) {
    for (const char* suffix : kCompanions)
        if (name.ends_with(suffix)) return true;
    return false;
}

void rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) throw std::runtime_error("cannot rename " + from + ": " + ec.message());
}

}  // namespace

std::string moveAside(const std::string& path, const std::function<void()>& afterEachRename) {
    std::string aside = freshAsideName(path);
    // The file first: once it is gone, whatever is left beside it is an orphan, which the next
    // open recognises (moveOrphansAside) and moves after it, whenever this is cut short.
    rename(path, aside);
    for (const char* suffix : kCompanions) {
        if (!exists(path + suffix)) continue;
        if (afterEachRename) afterEachRename();
        rename(path + suffix, aside + suffix);
    }
    if (afterEachRename) afterEachRename();
    return aside;
}

std::vector<std::string> moveOrphansAside(const std::string& path) {
    std::vector<std::string> moved;
    if (exists(path)) return moved;
    for (const char* suffix : kCompanions) {
        if (!exists(path + suffix)) continue;
        // The latest file set aside that lacks this companion is the one it was cut off from.
        std::string owner;
        fs::path folder = fs::path(path).parent_path();
        std::string prefix = fs::path(path).filename().string() + ".damaged-";
        std::error_code ec;
        for (auto& entry : fs::directory_iterator(folder.empty() ? fs::path(".") : folder, ec)) {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0 || isCompanion(name)) continue;
            std::string candidate = (folder / name).string();
            if (!exists(candidate + suffix) && candidate > owner) owner = candidate;
        }
        if (owner.empty()) owner = freshAsideName(path);
        rename(path + suffix, owner + suffix);
        moved.push_back(owner + suffix);
    }
    return moved;
}

}  // namespace host::settings_move_aside
