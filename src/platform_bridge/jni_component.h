// The Android implementation: every operation is a static call on the Java class
// "com.velmora.service.JniService" (made once, with its no-argument constructor, when this
// implementation is made). The class reports back through its static native methods
// AdStatusListen(String), OnVideoAdReward(String) and LoginData(String), from any thread; the
// reports reach the object "Platform" at the start of the next frame.
#pragma once

#include <memory>
#include <string>

#include "host/java_bridge.h"
#include "platform_bridge/platform_interface.h"

class JniComponent : public PlatformInterface {
public:
    // Throws host::JavaError when there is no Java runtime or the class cannot be opened.
    JniComponent(host::World& world, const std::string& className);

    std::unique_ptr<host::JavaClass> mAndroidObject;

    using PlatformInterface::ShowAd;
    void InitSdk(int type) override;
    void HideLogo() override;
    void Vibrate(int time) override;
    std::string GetChannel() override;
    void Login(int type) override;
    bool IsVisitor() override;
    void ShowAd(int type, const std::string& placeId) override;
    void CloseAd(int type) override;
    void ToShare(const std::string& title, const std::string& content, const std::string& url) override;
    std::string GetAbTestKeyValue(const std::string& key, const std::string& defaultValue) override;
    void SentTeaEvent(const std::string& eventName, const std::string& values) override;
    void SentQuorvelEvent(const std::string& eventName, const std::string& values) override;
    void LogEvent_KVTN(const std::string& _event) override;
    bool JoinQQGroup(const std::string& key) override;
    void CopyToClipboard(const std::string& input) override;
    void DownloadApp(const std::string& url) override;
    void OnCheckHotfix() override;
    std::int32_t GetVersionCode() override;
    void exitGame() override;
    void OnLoginOut() override;

    // The Java methods this implementation calls, as the class must declare them.
    static host::JavaClassDescription classSpec(host::World& world, const std::string& className);
};
