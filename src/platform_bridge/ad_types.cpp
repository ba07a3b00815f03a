/*
 * Gives ad types a readable name for log lines. The switch has no default, so a number cast from
 * outside the enum, such as 9, reaches the last line and becomes "9".
 */
#include "platform_bridge/ad_types.h"

std::string adsTypeName(AdsType type) {
    switch (type) {
        case AdsType::AT_Banner_Top: return "AT_Banner_Top";
        case AdsType::AT_Banner_Bottom: return "AT_Banner_Bottom";
        case AdsType::AT_Interstitial: return "AT_Interstitial";
        case AdsType::AT_RewardVideo: return "AT_RewardVideo";
        case AdsType::AT_Native: return "AT_Native";
        case AdsType::AT_FullScreenVideo: return "AT_FullScreenVideo";
    }
    return std::to_string(std::int32_t(type));
}
