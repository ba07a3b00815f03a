/*
 * Forwards platform operations to static methods of one Java class, found by name through the
 * handle that the constructor opens. classSpec() declares the signatures these calls rely on, and
 * where reports from Java are delivered. Requests return no outcome themselves; an ad's result
 * comes back later as a message to the platform object. The channel name and version code are
 * cached here, and the marks for one-time events live in the settings store.
 */
#include "platform_bridge/jni_component.h"

#include "common/scene_names.h"
#include "common/settings_keys.h"
#include "host/host.h"

namespace {

using host::JavaType;
constexpr JavaType I = JavaType::Int, Z = JavaType::Boolean, S = JavaType::String, V = JavaType::Void;

}  // namespace

host::JavaClassDescription JniComponent::classSpec(host::World& world, const std::string& className) {
    host::JavaClassDescription description;
    description.className = className;
    // Each row holds name, argument types and return type, and has to agree with the call further
    // down: showAd takes an int and a string and returns nothing, so it is called through callVoid
    // with those two. Change a row and its call together.
    description.staticMethods = {
        {"initSdk", {I}, V},
        {"hideLogo", {}, V},
        {"vibrate", {I}, V},
        {"getChannel", {}, S},
        {"onLogin", {I}, V},
        {"isVisitor", {}, Z},
        {"showAd", {I, S}, V},
        {"closeAd", {I}, V},
        {"toShare", {S, S, S}, V},
        {"getAbTestKeyValue", {S, S}, S},
        {"sentTeaEvent", {S, S}, V},
        {"sentQuorvelEvent", {S, S}, V},
        {"onEvent", {S, S}, V},
        {"joinQQGroup", {S}, Z},
        {"copyTextToClipboard", {S}, V},
        {"OnDownloadApp", {}, V},
        {"OnCheckHotfix", {}, V},
        {"getVersionCode", {}, I},
        {"exitGame", {I}, V},
        {"OnLoginOut", {}, V},
    };
    description.makeInstance = true;
    description.reportEntryPoints = {"AdStatusListen", "OnVideoAdReward", "LoginData"};
    // The world is held by pointer, not copied. The object name below is the same constant
    // PlatformComponent::Instance uses to create its object, which is how reports find the facade.
    description.reportWorld = &world;
    description.reportObject = names::platform;
    return description;
}

JniComponent::JniComponent(host::World& world, const std::string& className) : PlatformInterface(world) {
    host::JavaRuntime* runtime = host::javaRuntime();
    // Throwing here keeps a half-made instance from existing: the methods below use mAndroidObject
    // without checking it.
    if (!runtime) throw host::JavaError("no Java runtime to open " + className + " in");
    mAndroidObject = runtime->open(classSpec(world, className));
}

void JniComponent::InitSdk(int type) {
    host::log::warning("Test InitSdk Game");
    mAndroidObject->callVoid("initSdk", {std::int32_t(type)});
}

void JniComponent::HideLogo() { mAndroidObject->callVoid("hideLogo"); }

// Java receives three times the given value, so 50 is sent as 150.
void JniComponent::Vibrate(int time) {
    // Wraps like the Java side's own int arithmetic instead of overflowing.
    auto tripled = std::int32_t(std::uint32_t(time) * 3u);
    mAndroidObject->callVoid("vibrate", {tripled});
}

std::string JniComponent::GetChannel() {
    // Only a non-empty answer is kept; after an empty one the next call asks Java again.
    if (mChannelName.empty()) mChannelName = mAndroidObject->callString("getChannel");
    return mChannelName;
}

void JniComponent::Login(int type) {
    host::log::warning("Test Login Game");
    mAndroidObject->callVoid("onLogin", {std::int32_t(type)});
}

bool JniComponent::IsVisitor() { return mAndroidObject->callBoolean("isVisitor"); }

// A rewarded video for placement "Video" goes out as (4, "Video"). The placement ID is what later
// leads the report back to its callback.
void JniComponent::ShowAd(int type, const std::string& placeId) {
    mAndroidObject->callVoid("showAd", {std::int32_t(type), placeId});
}

void JniComponent::CloseAd(int type) { mAndroidObject->callVoid("closeAd", {std::int32_t(type)}); }

void JniComponent::ToShare(const std::string& title, const std::string& content, const std::string& url) {
    mAndroidObject->callVoid("toShare", {title, content, url});
}

std::string JniComponent::GetAbTestKeyValue(const std::string& key, const std::string& defaultValue) {
    return mAndroidObject->callString("getAbTestKeyValue", {key, defaultValue});
}

void JniComponent::SentTeaEvent(const std::string& eventName, const std::string& values) {
    mAndroidObject->callVoid("sentTeaEvent", {eventName, values});
}

void JniComponent::SentQuorvelEvent(const std::string& eventName, const std::string& values) {
    mAndroidObject->callVoid("sentQuorvelEvent", {eventName, values});
}

void JniComponent::LogEvent_KVTN(const std::string& _event) {
    host::SettingsStore& settings = world().settings();
    std::string key = settings_keys::sentEvent(_event);
    if (settings.getInt(key, 0) != 0) return;  // one-time events go out once
    // Marked before the call, so the event is sent at most once even if the call throws. Each
    // event name has its own key.
    settings.setInt(key, 1);
    mAndroidObject->callVoid("onEvent", {_event, std::string()});
}

bool JniComponent::JoinQQGroup(const std::string& key) { return mAndroidObject->callBoolean("joinQQGroup", {key}); }

void JniComponent::CopyToClipboard(const std::string& input) {
    mAndroidObject->callVoid("copyTextToClipboard", {input});
}

void JniComponent::DownloadApp(const std::string& url) {
    (void)url;  // the Java side knows where to send the player
    mAndroidObject->callVoid("OnDownloadApp");
}

void JniComponent::OnCheckHotfix() { mAndroidObject->callVoid("OnCheckHotfix"); }

std::int32_t JniComponent::GetVersionCode() {
    // Zero means not known yet, so an answer of 0 is not cached and Java is asked again next time.
    if (mVersionCode == 0) mVersionCode = mAndroidObject->callInt("getVersionCode");
    return mVersionCode;
}

// The Java method is declared with one int, so a fixed 0 is passed.
void JniComponent::exitGame() { mAndroidObject->callVoid("exitGame", {std::int32_t(0)}); }

void JniComponent::OnLoginOut() { mAndroidObject->callVoid("OnLoginOut"); }
