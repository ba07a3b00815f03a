// A platform whose native side never answers by itself: it writes down every call the ads
// facade forwards ("ShowAd AT_Banner_Bottom Banner", "CloseAd AT_Banner_Bottom", "Login 1"), so
// a test can see what the game asked and send the reports itself, in its own order, as the
// phone would.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform_bridge/ad_types.h"
#include "platform_bridge/platform_component.h"
#include "platform_bridge/platform_interface.h"

namespace testkit {

class RecordingPlatform : public PlatformInterface {
public:
    using PlatformInterface::PlatformInterface;
    using PlatformInterface::ShowAd;

    std::vector<std::string> calls;
    std::string channelAnswer;  // what GetChannel answers
    bool failAbTest = false;    // GetAbTestKeyValue throws, as a service that is down

    // Puts a recording platform under the facade and returns it.
    static RecordingPlatform& install(PlatformComponent& facade) {
        auto platform = std::make_unique<RecordingPlatform>(facade.world());
        RecordingPlatform& recorder = *platform;
        facade.mPlatform = std::move(platform);
        return recorder;
    }
    // The same under the world's facade (made if there is none yet).
    static RecordingPlatform& install(host::World& world) { return install(PlatformComponent::Instance(world)); }

    void ShowAd(int type, const std::string& placeId) override {
        calls.push_back("ShowAd " + adsTypeName(AdsType(type)) + " " + placeId);
    }
    void CloseAd(int type) override { calls.push_back("CloseAd " + adsTypeName(AdsType(type))); }
    void Login(int type) override { calls.push_back("Login " + std::to_string(type)); }
    void Vibrate(int time) override { calls.push_back("Vibrate " + std::to_string(time)); }
    std::string GetChannel() override {
        calls.push_back("GetChannel");
        return channelAnswer;
    }
    void SentTeaEvent(const std::string& eventName, const std::string& values) override {
        calls.push_back("SentTeaEvent " + eventName + " [" + values + "]");
    }
    std::string GetAbTestKeyValue(const std::string& key, const std::string&) override {
        calls.push_back("GetAbTestKeyValue " + key);
        if (failAbTest) throw std::runtime_error("the A/B service is down");
        return "B";
    }
};

}  // namespace testkit
