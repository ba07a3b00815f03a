#include "host/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

// Linux opens a file below a folder in one call that cannot be led out of it (openat2 with
// RESOLVE_BENEATH); elsewhere (the browser's file system) every read takes the checked way.
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#include <sys/syscall.h>
#if defined(SYS_openat2)
#define STACKSERVE_OPEN_BENEATH 1
#endif
#endif

namespace host {
namespace fs = std::filesystem;

namespace {

// Closes the descriptor however the read ends.
struct FileHandle {
    int fd;
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
};

std::string sizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

std::string printablePath(std::string_view path) {
    std::string out;
    for (char c : path) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        out += escaped;
    }
    return out;
}

namespace {
// Reads the regular file open as `fd` (which the caller closes): the checks after the open.
std::string readOpenFile(int fd, std::size_t limit, std::size_t firstBytes, std::size_t* fileSize);

// True when `path` is `folder` or lies under it, compared part by part.
bool isInside(const fs::path& path, const fs::path& folder) {
    auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end() || (std::next(folderEnd) == folder.end() && folderEnd->empty());
}

// Where the open file really is, as the system names it; empty where it cannot say (the
// browser build's file system keeps no such names, and nothing else can swap its files).
std::string pathOfOpenFile(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::string target(4096, '\0');
    ssize_t n = ::readlink(link, target.data(), target.size());
    if (n <= 0 || std::size_t(n) >= target.size()) return {};
    target.resize(std::size_t(n));
    return target;
}
}  // namespace

std::string readFileBounded(const std::string& path, std::size_t limit, std::size_t firstBytes,
                            const std::string& insideFolder, std::size_t* fileSize) {
    if (path.find('\0') != std::string::npos) throw FileReadError("a bad path: it holds a NUL character");
    // O_NONBLOCK: opening a pipe with no writer must not wait; regular files ignore it.
    FileHandle file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) throw FileReadError("cannot open file", true);
        throw FileReadError(std::string("cannot open file: ") + std::strerror(errno));
    }
    // The path was checked before this open; a link swapped in since would lead the open
    // elsewhere. What was opened is checked again here, on the descriptor itself.
    if (!insideFolder.empty()) {
        std::string opened = pathOfOpenFile(file.fd);
        if (!opened.empty() && !isInside(fs::path(opened), fs::path(insideFolder)))
            throw FileReadError("leaves the content folder (through .. or a link)");
    }
    return readOpenFile(file.fd, limit, firstBytes, fileSize);
}

namespace {
std::string readOpenFile(int fd, std::size_t limit, std::size_t firstBytes, std::size_t* fileSize) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw FileReadError(std::string("cannot read file: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw FileReadError("is " + kindOf(st.st_mode) + ", not a file");
    if (std::size_t(st.st_size) > limit)
        throw FileReadError("is " + std::to_string(st.st_size) + " bytes, more than the limit of " + sizeText(limit));
    if (fileSize) *fileSize = std::size_t(st.st_size);
    std::string text(std::min(std::size_t(st.st_size), firstBytes), '\0');
    std::size_t got = 0;
    // A file that grows while it is read is read up to its size at the start (and the limit).
    while (got < text.size()) {
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileReadError(std::string("cannot read file: ") + std::strerror(errno));
        if (n == 0) break;
        got += std::size_t(n);
    }
    text.resize(got);
    return text;
}
}  // namespace

int openFolderForReading(const std::string& folder) {
#ifdef STACKSERVE_OPEN_BENEATH
    return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
    (void)folder;
    return -1;
#endif
}

std::optional<std::string> readFileBeneath(int folderFd, const std::string& relative, std::size_t limit,
                                           std::size_t firstBytes, std::size_t* fileSize) {
#ifdef STACKSERVE_OPEN_BENEATH
    if (folderFd < 0 || relative.empty() || relative.front() == '/' || relative.find('\0') != std::string::npos)
        return std::nullopt;
    open_how how{};
    how.flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    long fd = ::syscall(SYS_openat2, folderFd, relative.c_str(), &how, sizeof how);
    // Missing, led out of the folder, or a system without the call: the checked way says which.
    if (fd < 0) return std::nullopt;
    FileHandle file{int(fd)};
    return readOpenFile(file.fd, limit, firstBytes, fileSize);
#else
    (void)folderFd, (void)relative, (void)limit, (void)firstBytes, (void)fileSize;
    return std::nullopt;
#endif
}

std::string canonicalContentFolder(const std::string& contentDir) {
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::absolute(contentDir, ec), ec);
    if (ec) throw FileReadError("cannot find the content folder " + contentDir + ": " + ec.message());
    return root.string();
}

namespace {
// True when `rel` is plain names (no ".", ".." or empty part) and no part of it is a link: then
// `root / rel` is what resolving it gives, inside the folder. One lstat a part, where resolving
// would ask every part of the whole path again.
// Folders found plain before (`plainFolders`, by their path below the root) are not asked again.
bool plainPathInside(const fs::path& root, const fs::path& rel, PlainFolders* plainFolders) {
    fs::path full = root;
    std::string below;  // the path of `full` below the root
    bool exists = true;
    const auto last = std::prev(rel.end());
    for (auto at = rel.begin(); at != rel.end(); ++at) {
        const fs::path& part = *at;
        if (part.empty() || part == "." || part == "..") return false;
        full /= part;
        if (!exists) continue;  // below a missing part the rest stays as written
        if (!below.empty()) below += '/';
        below += part.native();
        const bool folder = at != last;
        if (folder && plainFolders && plainFolders->count(below)) continue;
        struct stat st {};
        if (::lstat(full.c_str(), &st) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) return false;
            exists = false;
        } else if (S_ISLNK(st.st_mode)) {
            return false;
        } else if (folder && plainFolders && S_ISDIR(st.st_mode)) {
            plainFolders->insert(below);
        }
    }
    return true;
}

}  // namespace

// Such a path is its own parts, so it is also walked as a string, without the path class's
// allocations (a start resolves a couple of hundred of them).
bool isPlainRelativePath(std::string_view rel) {
    if (rel.empty() || rel.front() == '/' || rel.find('\0') != std::string_view::npos) return false;
    std::size_t at = 0;
    while (at <= rel.size()) {
        std::size_t end = std::min(rel.find('/', at), rel.size());
        std::string_view part = rel.substr(at, end - at);
        if (part.empty() || part == "." || part == "..") return false;
        at = end + 1;
    }
    return true;
}

// As the path class joins them: a slash between unless `folder` is empty or ends with one.
std::string joinedPath(const std::string& folder, std::string_view rel) {
    std::string out = folder;
    if (!out.empty() && out.back() != '/') out += '/';
    out += rel;
    return out;
}

namespace {
// plainPathInside for a plain path, part by part on one string.
bool simplePathInside(const std::string& root, const std::string& rel, PlainFolders* plainFolders) {
    std::string full = joinedPath(root, "");
    const std::size_t rootLength = full.size();
    full += rel;
    std::size_t at = 0;
    while (at < rel.size()) {
        std::size_t end = std::min(rel.find('/', at), rel.size());
        const bool folder = end != rel.size();
        std::string below = rel.substr(0, end);  // the part's path below the root
        at = end + 1;
        if (folder && plainFolders && plainFolders->count(below)) continue;
        std::string upTo = full.substr(0, rootLength + end);
        struct stat st {};
        if (::lstat(upTo.c_str(), &st) != 0) {
            // Below a missing part the rest stays as written.
            return errno == ENOENT || errno == ENOTDIR;
        }
        if (S_ISLNK(st.st_mode)) return false;
        if (folder && plainFolders && S_ISDIR(st.st_mode)) plainFolders->insert(std::move(below));
    }
    return true;
}

void checkRelative(const std::string& relative) {
    if (relative.empty()) throw FileReadError("empty path");
    // The system would read the name only up to the NUL: some other file than the one named.
    if (relative.find('\0') != std::string::npos) throw FileReadError("a bad path: it holds a NUL character");
    if (relative.front() == '/') throw FileReadError("an absolute path (paths are relative to the content folder)");
}
}  // namespace

std::string contentFilePath(const std::string& contentDir, const std::string& relative) {
    checkRelative(relative);
    return contentFilePath(contentDir, canonicalContentFolder(contentDir), relative);
}

std::string contentFilePath(const std::string& contentDir, const std::string& canonicalFolder,
                            const std::string& relative, PlainFolders* plainFolders) {
    checkRelative(relative);
    const bool simple = isPlainRelativePath(relative);
    if (simple && simplePathInside(canonicalFolder, relative, plainFolders)) return joinedPath(contentDir, relative);
    fs::path rel(relative), root(canonicalFolder);
    if (!simple && plainPathInside(root, rel, plainFolders)) return (fs::path(contentDir) / rel).string();
    std::error_code ec;
    fs::path full = fs::weakly_canonical(root / rel, ec);
    if (ec) throw FileReadError("cannot resolve the path: " + ec.message());
    // Inside the folder: the resolved path starts with the folder's own, part by part.
    if (!isInside(full, root) || full == root) throw FileReadError("leaves the content folder (through .. or a link)");
    return (fs::path(contentDir) / rel).string();
}

int jsonNestingDepth(std::string_view text, int stopAbove) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > stopAbove) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace host
