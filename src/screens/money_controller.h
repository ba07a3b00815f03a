// The coin-pack screen (scene "BuyCoinPack"): a tap on a pack credits its coins at once and
// reloads the screen; its BackButton returns to the menu. No ads are shown here.
#pragma once

#include "host/host.h"
#include "screens/screen_taps.h"

class MoneyController : public TapScreen {
public:
    static void describe(host::Fields<MoneyController>& f);

    host::AudioClipRef coinsCheckout;  // sound of a pack tap
    host::Ref<host::TextMesh> playerMoney;
    int availableMoney = 0;

    void onCreate() override;

    host::Task tapManager() override;

    // Coins credited by the pack with this object name; 0 for any other name.
    static int coinsOfPack(std::string_view packName);
};
