// What a platform implementation offers the facade. Every operation has a default, so that a
// platform without a native side runs the game: ad requests succeed at once (simulated
// success), queries answer empty, false or 0, everything else does nothing.
#pragma once

#include <cstdint>
#include <string>

namespace host {
class World;
}

class PlatformInterface {
public:
    explicit PlatformInterface(host::World& world) : world_(&world) {}
    virtual ~PlatformInterface() = default;
    PlatformInterface(const PlatformInterface&) = delete;
    PlatformInterface& operator=(const PlatformInterface&) = delete;

    std::string mChannelName;     // cache
    std::int32_t mVersionCode = 0;  // cache

    virtual void InitSdk(int type) { (void)type; }
    virtual void HideLogo() {}
    virtual void Vibrate(int time) { (void)time; }
    virtual void CheckVersion() {}
    virtual bool IsIphoneX() { return false; }
    virtual std::string GetChannel() { return ""; }
    virtual std::string GetDeviceId() { return ""; }
    virtual void Login(int type) { (void)type; }
    virtual void LoginData(const std::string& data) { (void)data; }
    virtual bool IsVisitor() { return false; }
    // Simulated success: reports "type#1#placeId###" to the facade's AdStatusListen and then
    // OnVideoAdReward, before returning.
    virtual void ShowAd(int type, const std::string& placeId);
    virtual void ShowAd(int type, const std::string& placeId, int px, int py);
    virtual void CloseAd(int type) { (void)type; }
    virtual void SubmitScore(int type, int score);
    virtual void OpenLeaderboards() {}
    virtual void ToShare(const std::string& title, const std::string& content, const std::string& url);
    virtual std::string GetAbTestKeyValue(const std::string& key, const std::string& defaultValue);
    virtual void SentTeaEvent(const std::string& eventName, const std::string& values);
    virtual void SentQuorvelEvent(const std::string& eventName, const std::string& values);
    virtual void NormalJniMethod(const std::string& fullName, const std::string& typeName, const std::string& pams);
    virtual void LogEvent(const std::string& _event) { (void)_event; }
    virtual void LogEvent_KVTN(const std::string& _event) { (void)_event; }
    virtual void Rate(int Star) { (void)Star; }
    virtual bool JoinQQGroup(const std::string& key) { (void)key; return false; }
    virtual void CopyToClipboard(const std::string& input) { (void)input; }
    virtual void DownloadApp(const std::string& url) { (void)url; }
    virtual void OnCheckHotfix() {}
    virtual std::int32_t GetVersionCode() { return 0; }
    virtual void exitGame() {}
    virtual void OnLoginOut() {}
    virtual std::string GetIDFVAndUA() { return ""; }

protected:
    host::World& world() const { return *world_; }

private:
    host::World* world_;
};
