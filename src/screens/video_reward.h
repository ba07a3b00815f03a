// The rewarded video's prize, the same on every screen that offers it: 20 coins on a report of
// success, nothing on any other outcome.
#pragma once

#include <any>

#include "common/coin_math.h"
#include "common/settings_keys.h"
#include "host/host.h"
#include "platform_bridge/ad_types.h"

namespace video_reward {

inline constexpr int kCoins = 20;

// The callback for ShowVideo. The coins go into the stored balance even if the screen that asked
// has gone by the time the report comes back; the screen, if still shown, then shows the new
// balance (Screen::showBalance).
template <class Screen>
ResultCallback forScreen(Screen& screen) {
    return [world = &screen.world(), asker = host::refTo(screen)](const std::any&, CallBackStatus status) {
        if (status != CallBackStatus::CALL_SUCCESS) return;
        host::SettingsStore& settings = world->settings();
        settings.setInt(settings_keys::PlayerMoney, coin_math::saturatingAdd(settings.getInt(settings_keys::PlayerMoney, 0), kCoins));
        if (Screen* shown = asker.getOrNull()) shown->showBalance();
    };
}

}  // namespace video_reward
