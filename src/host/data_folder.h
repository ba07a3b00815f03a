// Where the program keeps what it stores between runs (the settings store's file).
#pragma once

#include <string>

namespace host {

// The desktop's default data folder, made if missing: $STACKSERVE_DATA_DIR, else
// $XDG_DATA_HOME/stackserve, else ~/.local/share/stackserve. (The browser build names its
// storage in its own main, app/main_web.cpp.)
std::string defaultDataDir();

}  // namespace host
