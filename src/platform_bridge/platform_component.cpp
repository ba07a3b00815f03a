/*
 * Carries an ad request to the platform and its result back to the caller. ShowAd records the
 * request and passes it to the base class, which stores the callback under the placement's key and
 * forwards the request. OnVideoAdReward later parses the report, removes that callback, calls it
 * and updates the counters in the settings. Both directions must meet in the same object, which
 * Instance() finds or creates.
 */
#include "platform_bridge/platform_component.h"

#include <stdexcept>

#include "common/coin_math.h"
#include "common/scene_names.h"
#include "common/settings_keys.h"
#include "platform_bridge/ad_report.h"

void PlatformComponent::describe(host::Fields<PlatformComponent>& f) { (void)f; }

PlatformComponent& PlatformComponent::Instance(host::World& world) {
    PlatformComponent* facade = _instance.getOrNull();
    // The reference is static and so shared between worlds: a facade that is gone, whose object is
    // destroyed, or that belongs to another world is replaced.
    if (!facade || facade->object().isDestroyed() || &facade->world() != &world) {
        host::Object& object = world.createObject(names::platform);
        _instance = host::refTo(object.add<PlatformComponent>());
        facade = &_instance.get();
    }
    return *facade;
}

// Callbacks wait in this object, so it must outlive the scene that made the request.
void PlatformComponent::onCreate() { world().dontDestroyOnLoad(object()); }

// A callable that does nothing, not an empty function: the base class skips empty ones, which
// would leave an older callback waiting under the same placement.
const ResultCallback& PlatformComponent::doNothing() {
    static const ResultCallback callback = [](const std::any&, CallBackStatus) {};
    return callback;
}

void PlatformComponent::ShowBanner() { ShowAd(AdsType::AT_Banner_Bottom, "Banner", doNothing()); }
void PlatformComponent::ShowInterstitial() { ShowAd(AdsType::AT_Interstitial, "Interstitial", doNothing()); }
void PlatformComponent::ShowVideo(ResultCallback callBack) { ShowAd(AdsType::AT_RewardVideo, "Video", std::move(callBack)); }

void PlatformComponent::ShowAd(AdsType type, const std::string& placeId, ResultCallback callBack) {
    // Checked before anything is changed, so a refused request leaves the flag, TestPlaceId and
    // the registry as they were.
    if (placeId.empty()) throw std::invalid_argument("an ad request needs a placement ID");
    host::log::debug("播放广告，type：" + adsTypeName(type) + ",placeId:" + placeId);
    TestPlaceId = placeId;
    // Set before the request goes out: a report handled during the call clears the flag, and
    // setting it afterwards would turn it on again.
    mIsShowingAd = true;
    PlatformComponentBase::ShowAd(type, placeId, std::move(callBack));
}

void PlatformComponent::CloseAd(AdsType type) {
    host::log::debug("关闭banner");
    PlatformComponentBase::CloseAd(type);
}

// Parsed only for its checks: fewer than six fields or a bad number throws, and a well-formed
// report changes nothing.
void PlatformComponent::AdStatusListen(const std::string& data) { AdReport::parse(data, 6); }

void PlatformComponent::OnVideoAdReward(const std::string& data) {
    AdReport report = AdReport::parse(data, 3);
    // "4#1#Video" is final: the callback under "AD_Video" gets type 4 and CALL_SUCCESS.
    // "4#8#Video" only says the ad is showing, so the callback goes on waiting.
    if (report.isFinal()) {
        mIsShowingAd = false;
        auto registered = mCallBacks.find(adCallbackKey(report.placeId));
        if (registered != mCallBacks.end()) {
            // Taken out before the call: the callback may request the same placement again,
            // and that new registration must survive this one.
            ResultCallback callBack = std::move(registered->second);
            mCallBacks.erase(registered);
            if (callBack) callBack(std::any(report.type), CallBackStatus(report.status));
        }
    }
    // Counts reports, not ads: a show report followed by a close report adds two. It also runs
    // when no callback was registered, but not when the callback throws.
    countReport(report.type);
}

void PlatformComponent::countReport(std::int32_t type) {
    host::SettingsStore& settings = world().settings();
    // Held at the int limit like coins: a counter that wrapped would read as a large negative count.
    auto countOne = [&](std::string_view key) { settings.setInt(key, coin_math::saturatingAdd(settings.getInt(key, 0), 1)); };
    // Banners and other types leave both counters alone.
    if (type == std::int32_t(AdsType::AT_Interstitial))
        countOne(settings_keys::AdInsert);
    else if (type == std::int32_t(AdsType::AT_RewardVideo))
        countOne(settings_keys::AdRewarded);
}

void PlatformComponent::Login(ResultCallback action) { PlatformComponentBase::Login(std::move(action)); }

void PlatformComponent::LoginData(const std::string& data) { (void)data; }

// Platform() calls this just before it reads the name to open the Java class.
void PlatformComponent::ChangingClassName() { mClassName = "com.velmora.service.JniService"; }
