// Facts about the running application.
#pragma once

#include <string>

namespace host {

struct AppInfo {
    std::string version;      // the build's version; --app-version overrides it for tests
    std::string deviceModel;  // e.g. "Desktop (Linux x86_64)"
};

// The version string baked in at build time.
const char* buildVersion();
// A description of this machine, used as the device model on the desktop.
std::string desktopDeviceModel();

}  // namespace host
