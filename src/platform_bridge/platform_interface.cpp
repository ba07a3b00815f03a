/*
 * Default bodies for a platform with no native side. The two-argument ad request builds a success
 * report and feeds it straight back into the facade; the other calls here drop their arguments,
 * except that the key query hands back its caller's default.
 */
#include "platform_bridge/platform_interface.h"

#include "platform_bridge/platform_component.h"

void PlatformInterface::ShowAd(int type, const std::string& placeId) {
    // Type 3 with place "shop" gives "3#1#shop###".
    std::string report = std::to_string(type) + "#1#" + placeId + "###";
    PlatformComponent& facade = PlatformComponent::Instance(world());
    // Status goes in before reward, both on the caller's stack, so whatever the reward handling
    // relies on must be set before ShowAd is called.
    facade.AdStatusListen(report);
    facade.OnVideoAdReward(report);
}

void PlatformInterface::ShowAd(int type, const std::string& placeId, int px, int py) {
    (void)type, (void)placeId, (void)px, (void)py;
}

void PlatformInterface::SubmitScore(int type, int score) { (void)type, (void)score; }

void PlatformInterface::ToShare(const std::string& title, const std::string& content, const std::string& url) {
    (void)title, (void)content, (void)url;
}

std::string PlatformInterface::GetAbTestKeyValue(const std::string& key, const std::string& defaultValue) {
    (void)key;
    return defaultValue;
}

void PlatformInterface::SentTeaEvent(const std::string& eventName, const std::string& values) { (void)eventName, (void)values; }

void PlatformInterface::SentQuorvelEvent(const std::string& eventName, const std::string& values) {
    (void)eventName, (void)values;
}

void PlatformInterface::NormalJniMethod(const std::string& fullName, const std::string& typeName, const std::string& pams) {
    (void)fullName, (void)typeName, (void)pams;
}
