// A platform implementation for tests that answers nothing and writes down every ad request
// and closing, so a test can see what a screen asked of the ads facade and report back itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform_bridge/platform_component.h"

namespace screens_test {

class RecordingPlatform : public PlatformInterface {
public:
    using PlatformInterface::PlatformInterface;
    using PlatformInterface::ShowAd;

    std::vector<std::string> calls;  // "show AT_Banner_Bottom Banner", "close AT_Banner_Bottom"

    void ShowAd(int type, const std::string& placeId) override {
        calls.push_back("show " + adsTypeName(AdsType(type)) + " " + placeId);
    }
    void CloseAd(int type) override { calls.push_back("close " + adsTypeName(AdsType(type))); }

    // Puts a recording platform under the facade of `world` (creating the facade) and returns it.
    static RecordingPlatform& install(host::World& world) {
        auto platform = std::make_unique<RecordingPlatform>(world);
        RecordingPlatform& recorder = *platform;
        PlatformComponent::Instance(world).mPlatform = std::move(platform);
        return recorder;
    }
};

}  // namespace screens_test
