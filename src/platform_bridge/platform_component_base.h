// The behaviour under the ads facade: the callback registry, the platform implementation made
// on first use, the report entry points reached by messages, and the operations (login,
// sharing, analytics events, version queries) that the game carries but no screen calls.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/host.h"
#include "platform_bridge/ad_types.h"
#include "platform_bridge/platform_interface.h"

class PlatformComponentBase : public host::Behaviour {
public:
    ~PlatformComponentBase() override;

    std::unique_ptr<PlatformInterface> mPlatform;         // made on first use by Platform()
    std::map<std::string, ResultCallback> mCallBacks;     // adCallbackKey(placement ID), or "Login"
    bool mIsShowingAd = false;                            // from a request to its final report
    static inline std::string mClassName = "com.velmora.service.JniService";
    std::string channel;   // cache of GetChannel while non-empty
    std::string deviceId;  // cache of GetDeviceId while non-empty

    // The platform implementation: JniComponent when the program has a Java runtime, else the
    // simulated one in which every ad request succeeds at once.
    PlatformInterface& Platform();

    // Where an ad request's callback waits for the placement's final report: "AD_" + placeId.
    static std::string adCallbackKey(const std::string& placeId) { return "AD_" + placeId; }

    // Delivers "AdStatusListen", "OnVideoAdReward" and "LoginData" to the entry points below.
    void onMessage(std::string_view method, std::string_view argument) override;

    virtual void EnterForeground() {}
    virtual void ShowAd(AdsType type, const std::string& placeId, ResultCallback callBack);
    virtual void CloseAd(AdsType type);
    virtual void AdStatusListen(const std::string& data) { (void)data; }
    virtual void OnVideoAdReward(const std::string& data) { (void)data; }
    virtual void Login(ResultCallback action);
    virtual void LoginData(const std::string& data) { (void)data; }
    virtual void LogEvent(const std::string& _event);
    virtual void LogEvent_KVTN(const std::string& _event);
    virtual void SentQuorvelEvent(const std::string& eventName, const std::string& values);

    // --- forwarded to the platform; no screen calls these ----------------------------------
    void InitSdk(int type);
    void HideLogo();
    void Vibrate(int time, bool isBattle);  // isBattle is not passed on
    bool IsIphoneX();
    void CheckVersion();
    std::string GetChannel();
    std::string GetDeviceId();
    bool IsIpad() const;  // from the device model alone
    bool IsVisitor();
    void ToShare(const std::string& title, const std::string& content, const std::string& url);
    bool JoinQQGroup(const std::string& key);
    void Rate(int star);
    void CopyToClipboard(const std::string& input);
    // The only operation that survives a failing native call: it logs it and returns defaultValue.
    std::string GetAbTestKeyValue(const std::string& key, const std::string& defaultValue);
    // Sends "key|value|key|value" (an empty or missing value as "be_null") in key order.
    void SentTeaEvent(const std::string& eventName, const std::map<std::string, std::optional<std::string>>& keyValues);
    void DownloadApp(const std::string& url);
    int GetVersionCode();
    void exitGame();
    void OnLoginOut();
    std::string GetIDFVAndUA();

protected:
    virtual void ChangingClassName() {}
};
