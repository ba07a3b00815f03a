// The ads facade that the screens call: one program-wide object "Platform" that survives scene
// loads, keeps the result callbacks of ad requests and receives the native side's reports.
//
//   auto& platform = PlatformComponent::Instance(world());
//   platform.ShowBanner();
//   platform.ShowVideo([coins = ...](const std::any&, CallBackStatus status) { ... });
//   platform.CloseAd(AdsType::AT_Banner_Bottom);
//
// Reports arrive as messages to the object "Platform" at the start of a frame (see
// PlatformComponentBase::onMessage); a report is "type#status#placeId#...".
#pragma once

#include <string>

#include "host/host.h"
#include "platform_bridge/ad_types.h"
#include "platform_bridge/platform_component_base.h"

class PlatformComponent : public PlatformComponentBase {
public:
    static void describe(host::Fields<PlatformComponent>& f);

    // The facade of `world`; on first use (or once its object has been destroyed) a new object
    // "Platform" is created with a fresh facade and an empty registry.
    static PlatformComponent& Instance(host::World& world);
    static inline host::Ref<PlatformComponent> _instance;

    std::string TestPlaceId;  // the placement ID of the last ad request

    void onCreate() override;

    void Init() {}
    void ShowBanner();        // bottom banner, placement "Banner"
    void ShowInterstitial();  // placement "Interstitial"
    void ShowVideo(ResultCallback callBack);  // rewarded video, placement "Video"

    // Registers callBack under "AD_" + placeId (replacing an unanswered older request for the
    // same placement) and asks the platform to show the ad. Throws on an empty placeId.
    void ShowAd(AdsType type, const std::string& placeId, ResultCallback callBack) override;
    void CloseAd(AdsType type) override;

    // Native entry points. A malformed report throws (the error goes to the log) and changes
    // nothing. OnVideoAdReward calls the placement's callback once, on the first final report
    // (any status but CALL_AD_SHOW and CALL_AD_CLICK), and counts interstitial and rewarded
    // reports under "AD_Insert" and "AD_Rewarded".
    void AdStatusListen(const std::string& data) override;
    void OnVideoAdReward(const std::string& data) override;
    void Login(ResultCallback action) override;
    void LoginData(const std::string& data) override;

protected:
    void ChangingClassName() override;

private:
    static const ResultCallback& doNothing();
    void countReport(std::int32_t type);
};
