// The headless runner: plays a scene with no window, a fixed frame time and scripted input,
// writing the game's log to `out` as "FRAME<TAB>LEVEL<TAB>MESSAGE" lines. Tests, tools and CI
// drive the game through it (docs/runner.md).
#pragma once

#include <ostream>

#include "app/options.h"
#include "host/headless/picture_writer.h"

namespace app {

// Exit statuses of a run.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;    // the run went through, but a picture could not be written
constexpr int kExitBadInput = 2;  // a bad option or script line, or a scene that does not load

// Runs the game as the options say and returns the exit status. Problems with the run itself
// (a bad script line, a scene that does not load, a picture that cannot be written) go to
// `err`; what the game logs goes to `out`. Registers the game's components first. An empty
// options.dataDir keeps the settings in memory.
int runHeadless(const AppOptions& options, std::ostream& out, std::ostream& err, host::PictureWriter& pictures);

// The same, in a build that cannot draw pictures: a --picture request fails with a clear reason.
int runHeadless(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
