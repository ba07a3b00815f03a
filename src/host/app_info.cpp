/*
 * Supplies the build's version string and a device description made from the system and machine
 * names that uname reports.
 */
#include "host/app_info.h"

#include <sys/utsname.h>

#ifndef STACKSERVE_VERSION
#define STACKSERVE_VERSION "0.0.0"
#endif

namespace host {

const char* buildVersion() { return STACKSERVE_VERSION; }

std::string desktopDeviceModel() {
    utsname u{};
    if (uname(&u) != 0) return "Desktop";
    return std::string("Desktop (") + u.sysname + " " + u.machine + ")";
}

}  // namespace host
