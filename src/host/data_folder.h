// Where the program keeps what it stores between runs (the settings store's file).
#pragma once

#include <string>

namespace host {

// The default data folder, made if missing: $STACKSERVE_DATA_DIR, else
// $XDG_DATA_HOME/stackserve, else ~/.local/share/stackserve. In the browser the folder only
// names the storage key.
std::string defaultDataDir();

}  // namespace host
