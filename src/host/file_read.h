// The one way the engine and the program read a whole file: bounded in size, regular files only
// (a device, a pipe or a folder would hang the reader or feed it without end), and, for the
// game's assets, only inside the content folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>

namespace host {

// "what is wrong", without the file name: callers put it in front the way their messages name files.
struct FileReadError : std::runtime_error {
    explicit FileReadError(const std::string& what, bool noSuchFile = false)
        : std::runtime_error(what), missing(noSuchFile) {}
    bool missing;  // there is no file at that path
};

// Size limits of the files the game reads.
constexpr std::size_t kSceneFileLimit = 16u << 20;   // scene, template and material JSON
constexpr std::size_t kAssetFileLimit = 64u << 20;   // pictures, sounds, fonts
constexpr std::size_t kScriptFileLimit = 1u << 20;   // runner scripts

// `path` fit to be shown in a message: control characters (a NUL above all, which would end the
// message where it stands) written as \xNN.
std::string printablePath(std::string_view path);

// Reads the whole regular file at `path`, at most `limit` bytes. Throws FileReadError. With
// `firstBytes`, a file within the limit is read only that far (a check of its header). With
// `insideFolder` (a folder as canonicalContentFolder() gives it), the file opened must lie in it,
// checked on the open file: a path checked by contentFilePath() can have a link swapped into it
// before the open. `fileSize`, when given, is set to the whole file's size.
std::string readFileBounded(const std::string& path, std::size_t limit, std::size_t firstBytes = SIZE_MAX,
                            const std::string& insideFolder = {}, std::size_t* fileSize = nullptr);

// The content folder held open for readFileBeneath (-1 where that cannot be done).
int openFolderForReading(const std::string& folder);
// Reads `relative` below the folder open as `folderFd` like readFileBounded, through one open
// that the system itself keeps inside the folder (no link or ".." can lead it out, so the opened
// file needs no second check). Empty when it cannot answer (a missing file, a way out of the
// folder, a system without such an open): readFileBounded's way then says what is wrong.
std::optional<std::string> readFileBeneath(int folderFd, const std::string& relative, std::size_t limit,
                                           std::size_t firstBytes = SIZE_MAX, std::size_t* fileSize = nullptr);

// True when `relative` is names joined by single slashes: no "." or ".." part, no empty one, not
// absolute. Such a path names what it says: where it opens below a folder that the system keeps
// the open inside, it needs no resolving first.
bool isPlainRelativePath(std::string_view relative);
// `folder` and `relative` joined as contentFilePath() joins them (what it gives for a path that
// stays inside the folder).
std::string joinedPath(const std::string& folder, std::string_view relative);

// Folders below a content folder (by their path below it) already seen to be real folders, not
// links: a reader of many files asks the system about each folder once.
using PlainFolders = std::unordered_set<std::string>;

// The full path of `relative` inside `contentDir`. Refuses (FileReadError) an empty or absolute
// path and one that leaves the folder, through ".." or a symbolic link.
std::string contentFilePath(const std::string& contentDir, const std::string& relative);
// The same with the folder already resolved by canonicalContentFolder(contentDir), for a reader
// of many files (resolving the folder costs a system call per part of its path).
std::string contentFilePath(const std::string& contentDir, const std::string& canonicalFolder,
                            const std::string& relative, PlainFolders* plainFolders = nullptr);
std::string canonicalContentFolder(const std::string& contentDir);  // throws FileReadError

// How deeply arrays and objects nest in JSON text (strings skipped), stopping early once past
// `stopAbove`. Checked before parsing: deep nesting would exhaust the stack of whatever walks the
// parsed value (printing it, copying it, the scene loader).
int jsonNestingDepth(std::string_view text, int stopAbove);
constexpr int kJsonDepthLimit = 256;

}  // namespace host
