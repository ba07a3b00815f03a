// Moving a damaged settings file aside with its companions (-wal, -shm, -journal), so that a
// fresh store made in its place can never replay them. The moves are separate renames: a run
// stopped between two of them (a kill, a power cut) leaves companions where no file is, and the
// next open moves those after the file they belong to before it makes a fresh one.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host::settings_move_aside {

// Renames `path` and its companions to <path>.damaged-<time>[-n]; returns the new name of the
// main file. `afterEachRename` runs after each rename (a test stops the move there). Throws
// std::runtime_error naming the file that could not be moved.
std::string moveAside(const std::string& path, const std::function<void()>& afterEachRename = {});

// Companions of `path` left without their main file: moved beside the latest file set aside
// that lacks them (or under a new aside name). Returns where they went; empty when none were left.
std::vector<std::string> moveOrphansAside(const std::string& path);

}  // namespace host::settings_move_aside
