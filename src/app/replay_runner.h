// Plays a recording (--replay): the recorded scene, seed, starting settings, frame times and
// input, with the game's log written as the headless runner writes it; each frame's lines are
// checked against the recorded ones, and the end against the recorded log digest and saved
// values (docs/replays.md).
#pragma once

#include <ostream>

#include "app/options.h"
#include "host/headless/picture_writer.h"

namespace app {

// 0: played to its end as recorded; 1: the replay differs (the first difference is on `err`) or a
// picture failed; 2: the recording cannot be read, or is of another game version or content.
int runReplay(const AppOptions& options, std::ostream& err, host::PictureWriter& pictures);

}  // namespace app
