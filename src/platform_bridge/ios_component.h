// The platform for an iOS build. There is no native side for it here: it keeps every default
// of PlatformInterface (ad requests succeed at once, queries answer empty, false or 0) and the
// game never makes one. A real iOS build needs its own implementation of PlatformInterface.
#pragma once

#include "platform_bridge/platform_interface.h"

class IOSComponent : public PlatformInterface {
public:
    using PlatformInterface::PlatformInterface;
};
