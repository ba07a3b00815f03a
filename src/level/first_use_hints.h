// One-time hints for what a career level brings for the first time (new_things): the first time
// a new product is ordered, a new ingredient or drink is needed for an order, or candy can be
// given in a level, a one-line hint says so and the hand points at it ("New: cheese! Take it
// from here"), for a few seconds or until the player presses what it points at. Each hint shows
// once per player (hints_seen); the menu's guide button shows them all again. They wait for the
// goal card and the first-level guide, and one shows at a time, the product before its
// ingredients. The strip and the hand never cover the stack on the plate, the order bubbles or
// what they point at (HintPointer).
//
// Each hint shown is logged as "Hint: TEXT [FROM -> TO]" (FROM empty when the hand only rests
// beside TO), as the guide logs its steps.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "level/hint_pointer.h"

class CustomerController;
class RestaurantMenu;

class FirstUseHints : public host::Behaviour {
public:
    static void describe(host::Fields<FirstUseHints>& f);

    host::Ref<host::TextMesh> hintText;  // on the strip
    host::ObjectRef hand;
    std::vector<host::ObjectRef> keepClear;  // besides the orders: the HUD, the buttons
    host::ObjectRef goalCard;  // hints wait while it shows
    host::ObjectRef guide;     // and while the first-level guide runs
    host::ObjectRef menu;      // the restaurant's menu (RestaurantMenu): recipes and names
    float showSeconds = 6.0f;  // how long a hint shows unless what it points at is pressed first
    float handSeconds = 1.2f;  // one glide of the hand

    // A hint due in this level, and what it points at now.
    struct Hint {
        enum class Kind { Product, Ingredient, Drink, CandyJar } kind;
        int id = 0;  // product number, ingredient ID or drink ID from 1; 0 for the candy jar
    };
    // The hint showing now; nothing between hints.
    const std::optional<Hint>& showing() const { return showing_; }

    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;

private:
    // Where the hand goes for this hint now: from (may be null) and to; null `to` when the hint
    // cannot be used yet.
    struct Pointing {
        host::Object* from = nullptr;
        host::Object* to = nullptr;
    };
    Pointing pointingFor(const Hint& hint) const;
    CustomerController* customerFor(const Hint& hint) const;
    bool waitsForTheOpeners() const;
    std::string textOf(const Hint& hint) const;
    std::string nameOf(const std::vector<std::string>& names, int id) const;
    void show(Hint hint, const Pointing& at);  // a copy: it leaves the list of hints due
    static std::string seenName(const Hint& hint);
    void end();
    bool pointedAtIsPressed() const;

    const RestaurantMenu* menu_ = nullptr;
    std::vector<std::vector<int>> recipes_;  // product n's ingredient IDs at n - 1
    std::vector<Hint> due_;                  // not shown yet, in the order they are offered
    std::optional<Hint> showing_;
    float shownFor_ = 0;
    HintPointer pointer_;
};
