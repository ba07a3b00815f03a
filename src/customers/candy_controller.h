// The candy jar (tag "candy"). Pressing it takes a candy (a clone of `candyGO`) that follows the
// finger; dropped on a customer it refills that customer's patience and uses up one candy from
// the stock, which starts at 5 in every level. With the stock empty a buy button (tag
// "buyMoreCandy") appears; buying adds 5 candies for 5 x `candyPrice` from the level's balance.
// Levels that do not allow candy hide the jar before its first frame.
#pragma once

#include <cstdint>
#include <optional>

#include "common/level_state.h"
#include "host/host.h"

class CandyController : public host::Behaviour {
public:
    static void describe(host::Fields<CandyController>& f);

    static constexpr std::int32_t PackSize = 5;  // candies per purchase and at level start

    static inline bool& canDeliverCandy = levelState.canDeliverCandy;       // a candy is being dragged
    static inline std::int32_t& availableCandy = levelState.availableCandy;  // the stock
    std::int32_t candyPrice = 20;
    host::ObjectRef candyGO;             // the draggable candy template
    host::ObjectRef ingameCandyIcon;     // half transparent while the stock is empty
    host::ObjectRef availableCandyText;  // "x" and the stock
    host::ObjectRef buyMoreCandyBtn;     // active only while the stock is empty
    host::ObjectRef moneyText;           // floating-text template for the purchase cost
    float delayTime = 0.25f;             // cool-down between two candies
    bool canCreate = true;
    bool canBuyCandy = false;
    host::AudioClipRef itemPick;
    host::AudioClipRef checkout;
    host::RaycastHit hitInfo;
    host::Ray ray;

    void onCreate() override;
    void onStart() override;   // hides the jar in levels without candy
    void onUpdate() override;  // press handling, stock display, icon

    void managePlayerDrag();
    void createCandy();
    void updateAvailableCandies();
    host::Task reactivate();
    void playSfx(const host::AudioClipRef& _sfx);

    // What one purchase of a pack costs.
    std::int32_t packPrice() const { return PackSize * candyPrice; }

private:
    void buyMoreCandy();
    void updateCandyIcon();
    host::Object& need(const host::ObjectRef& ref, const char* field) const;  // names the field
    std::optional<std::int32_t> shownStock_;  // the stock availableCandyText shows (none yet)
};
