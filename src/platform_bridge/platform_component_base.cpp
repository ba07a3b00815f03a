/*
 * Links the game's calls to whichever platform implementation the program can use. Outgoing
 * operations go through Platform(), which builds the implementation on first use and keeps it.
 * Incoming messages are matched by name and passed to virtual entry points that a derived class
 * overrides. Between the two, callbacks wait in mCallBacks. Some operations do more than forward:
 * they cache an answer, fall back to a default or build the text to send.
 */
#include "platform_bridge/platform_component_base.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "host/java_bridge.h"
#include "platform_bridge/jni_component.h"

PlatformComponentBase::~PlatformComponentBase() = default;

PlatformInterface& PlatformComponentBase::Platform() {
    if (mPlatform) return *mPlatform;
    // Must come before the name is used below, as an implementation already made does not notice a
    // later change. If making it throws, mPlatform stays empty and the next call tries again.
    ChangingClassName();
    // Only a program with a Java VM has an Android side to talk to; without one (the desktop
    // game) every ad request would fail, so ads are simulated there instead.
    if (host::javaRuntime()) {
        host::log::warning("Test Android Platform");
        mPlatform = std::make_unique<JniComponent>(world(), mClassName);
    } else {
        host::log::warning("Simulated Platform: no Java runtime, every ad request succeeds at once");
        mPlatform = std::make_unique<PlatformInterface>(world());
    }
    return *mPlatform;
}

// The names must match the entry points listed in JniComponent::classSpec; one added there without
// a branch here would make its messages throw.
void PlatformComponentBase::onMessage(std::string_view method, std::string_view argument) {
    std::string data(argument);
    if (method == "AdStatusListen")
        AdStatusListen(data);
    else if (method == "OnVideoAdReward")
        OnVideoAdReward(data);
    else if (method == "LoginData")
        LoginData(data);
    else
        throw std::invalid_argument("no entry point named " + std::string(method));
}

// The callback is stored before the request is sent, so a report that arrives during the call
// finds it. Two requests for "Video" share the key "AD_Video", and the replaced callback is
// dropped without being called. An empty callback leaves the registry unchanged.
void PlatformComponentBase::ShowAd(AdsType type, const std::string& placeId, ResultCallback callBack) {
    // A newer request for the same placement replaces an older, unanswered one.
    if (callBack) mCallBacks.insert_or_assign(adCallbackKey(placeId), std::move(callBack));
    Platform().ShowAd(std::int32_t(type), placeId);
}

void PlatformComponentBase::CloseAd(AdsType type) { Platform().CloseAd(std::int32_t(type)); }

void PlatformComponentBase::Login(ResultCallback action) {
    // Unlike ShowAd, an entry already waiting is kept and the new action is dropped; the login
    // request goes out either way.
    if (!mCallBacks.contains("Login")) mCallBacks.emplace("Login", std::move(action));
    Platform().Login(1);
}

void PlatformComponentBase::LogEvent(const std::string& _event) { Platform().LogEvent(_event); }
void PlatformComponentBase::LogEvent_KVTN(const std::string& _event) { Platform().LogEvent_KVTN(_event); }
void PlatformComponentBase::SentQuorvelEvent(const std::string& eventName, const std::string& values) {
    Platform().SentQuorvelEvent(eventName, values);
}

void PlatformComponentBase::InitSdk(int type) { Platform().InitSdk(type); }
void PlatformComponentBase::HideLogo() { Platform().HideLogo(); }
void PlatformComponentBase::Vibrate(int time, bool isBattle) {
    (void)isBattle;
    Platform().Vibrate(time);
}
bool PlatformComponentBase::IsIphoneX() { return Platform().IsIphoneX(); }
void PlatformComponentBase::CheckVersion() { Platform().CheckVersion(); }

std::string PlatformComponentBase::GetChannel() {
    // An empty answer is not cached, so the platform is asked again on the next call.
    if (channel.empty()) channel = Platform().GetChannel();
    return channel;
}

std::string PlatformComponentBase::GetDeviceId() {
    if (deviceId.empty()) deviceId = Platform().GetDeviceId();
    return deviceId;
}

// Compares the first three letters of the trimmed, lower-cased model: " iPad13,4 " becomes
// "ipad13,4" and matches "ipa", while "iPhone" gives "iph" and false. An empty model is not an
// iPad.
bool PlatformComponentBase::IsIpad() const {
    std::string model = world().app().deviceModel;
    // The parameter is unsigned char because isspace and tolower are undefined for negative char
    // values.
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    model.erase(model.begin(), std::find_if_not(model.begin(), model.end(), blank));
    // Searching backwards finds the last non-blank character, and base() turns that into the
    // position just after it. A model of blanks only is already empty here, so nothing is erased.
    model.erase(std::find_if_not(model.rbegin(), model.rend(), blank).base(), model.end());
    std::transform(model.begin(), model.end(), model.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The view points into model, which must not change from here on. Taking three characters of a
    // shorter string just gives fewer.
    std::string_view first = std::string_view(model).substr(0, 3);
    if (first == "iph") return false;
    return first == "ipa";
}

bool PlatformComponentBase::IsVisitor() { return Platform().IsVisitor(); }
void PlatformComponentBase::ToShare(const std::string& title, const std::string& content, const std::string& url) {
    Platform().ToShare(title, content, url);
}
bool PlatformComponentBase::JoinQQGroup(const std::string& key) { return Platform().JoinQQGroup(key); }
void PlatformComponentBase::Rate(int star) { Platform().Rate(star); }
void PlatformComponentBase::CopyToClipboard(const std::string& input) { Platform().CopyToClipboard(input); }

std::string PlatformComponentBase::GetAbTestKeyValue(const std::string& key, const std::string& defaultValue) {
    // Platform() is inside the try as well, so a failure to make the implementation also ends in
    // the default value.
    try {
        return Platform().GetAbTestKeyValue(key, defaultValue);
    } catch (const std::exception& e) {
        host::log::error("GetAbTestKeyValue(" + key + ") failed, using the default \"" + defaultValue + "\": " + e.what());
        return defaultValue;
    }
}

void PlatformComponentBase::SentTeaEvent(const std::string& eventName,
                                         const std::map<std::string, std::optional<std::string>>& keyValues) {
    std::string values;
    // {"level": "3", "mode": missing} builds "level|3|mode|be_null|", and the next line removes
    // the last bar. The placeholder keeps keys and values paired for the receiver.
    for (const auto& [key, value] : keyValues) values += key + "|" + (value && !value->empty() ? *value : "be_null") + "|";
    // An empty map leaves an empty string, on which pop_back would be undefined.
    if (!values.empty()) values.pop_back();  // the last bar
    Platform().SentTeaEvent(eventName, values);
}

// These pass straight through, yet any of them may be the first call and so create the platform,
// with the exceptions that can bring.
void PlatformComponentBase::DownloadApp(const std::string& url) { Platform().DownloadApp(url); }
int PlatformComponentBase::GetVersionCode() { return Platform().GetVersionCode(); }
void PlatformComponentBase::exitGame() { Platform().exitGame(); }
void PlatformComponentBase::OnLoginOut() { Platform().OnLoginOut(); }
std::string PlatformComponentBase::GetIDFVAndUA() { return Platform().GetIDFVAndUA(); }
