// A platform whose native side never answers by itself: it records what the facade forwards,
// so that a test can send the reports, in its own order, as the phone would.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform_bridge/platform_component.h"
#include "platform_bridge/platform_interface.h"

class RecordingPlatform : public PlatformInterface {
public:
    using PlatformInterface::PlatformInterface;
    using PlatformInterface::ShowAd;

    std::vector<std::string> calls;
    std::string channelAnswer;
    bool failAbTest = false;

    void ShowAd(int type, const std::string& placeId) override { calls.push_back("ShowAd " + std::to_string(type) + " " + placeId); }
    void CloseAd(int type) override { calls.push_back("CloseAd " + std::to_string(type)); }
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

// Puts a recording platform under the facade of `world` and returns it.
inline RecordingPlatform& recordPlatformOf(PlatformComponent& facade) {
    auto platform = std::make_unique<RecordingPlatform>(facade.world());
    RecordingPlatform& ref = *platform;
    facade.mPlatform = std::move(platform);
    return ref;
}
