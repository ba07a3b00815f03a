// The upgrade shop (scene "Shop"): three one-time kitchen upgrades bought with coins, a rewarded
// video for 20 coins on a tap of "PlayerMoney"; its BackButton (back_button.h) leads back.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "screens/screen_taps.h"

class ShopController : public TapScreen {
public:
    static void describe(host::Fields<ShopController>& f);

    host::AudioClipRef coinsCheckout;  // sound of a purchase
    host::AudioClipRef tapSfx;         // sound of the video button
    host::AudioClipRef deniedSfx;      // sound of a tap on an item too dear
    host::Ref<host::TextMesh> playerMoney;
    int availableMoney = 0;  // the screen's copy of the stored balance
    std::vector<host::ObjectRef> totalItemsForSale;  // each with ShopItemProperties, a renderer, a box collider
    std::string saveName;  // settings key of the last purchase
    host::ObjectRef confirmPanel;             // the question, with "Confirm/Yes" and "Confirm/No"
    host::Ref<host::TextMesh> confirmQuestion;

    void onCreate() override;
    void onDisable() override;

    host::Task tapManager() override;
    // Takes the stored balance as the screen's own and shows it (also after a rewarded video).
    void showBalance();
    // The back key answers an open "Buy X for N?" with no.
    bool closeOpenQuestion() override;

private:
    // Asks whether to buy the item: true when the question is shown (the item is for sale and
    // affordable); a dear one is refused at once.
    bool offer(host::Object& item);
    void closeOffer();
    // Charges the item and marks it bought; false when it is owned already or too dear.
    bool buy(host::Object& item);
    // Answers a tap on an item too dear: it shakes, with a sound.
    void refuse(host::Object& item, int price);

    host::ObjectRef offered_;  // the item the question is about, while it is shown
};
