// The kinds of ad placement and the result statuses the native side reports, with their
// numbers as they travel over the bridge, and the shape of a result callback.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>

enum class AdsType : std::int32_t {
    AT_Banner_Top = 1,
    AT_Banner_Bottom = 2,
    AT_Interstitial = 3,
    AT_RewardVideo = 4,
    AT_Native = 5,
    AT_FullScreenVideo = 6,
};

enum class CallBackStatus : std::int32_t {
    CALL_SUCCESS = 1,
    CALL_FALIED = 2,
    CALL_SURE = 3,
    CALL_CANCEL = 4,
    CALL_GO = 5,
    CALL_LOADFALIED = 6,
    CALL_ERROR = 7,
    CALL_AD_SHOW = 8,
    CALL_AD_CLICK = 9,
    CALL_AD_LOADED = 10,
    CALL_START = 11,
    CALL_UPDATE = 12,
    CALL_INVALID = 13,
    CALL_SKIPPED = 14,
    CALL_CLOSE = 15,
};

// "AT_RewardVideo" and so on; a number outside the list is written in decimal.
std::string adsTypeName(AdsType type);

// Called with (data, status). For ads, data holds the reported ad type as a std::int32_t.
// A callback may run frames after its request, when the requesting scene is already gone:
// capture weak references (host::refTo(*this)), never a bare `this`.
using ResultCallback = std::function<void(const std::any& data, CallBackStatus status)>;
