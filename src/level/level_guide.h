// The first-level guide: the first time career level 1 or free play is played, a pointing hand
// and a one-line hint walk the player through the first customer's order, in the order it must
// be made: the bottom bun onto the plate, a patty onto the grill and, once cooked, onto the
// plate, the rest of the stack, the coffee or the drink, and the plate to the customer. Each
// step waits for the player to do it. The level's clock stands still and no second customer
// comes while the guide runs; the guided customer's patience stays full. The hint's strip and
// the hand (HintPointer) stand, at every step, where they cover neither the stack on the plate,
// the order's bubble nor what the hand points from and to.
//
// It is shown once: finishing or skipping it stores settings_keys::GuideSeen; the main menu's
// "Guide" button clears it. Each step is logged as "Guide: HINT [FROM -> TO]", naming the
// objects the hand moves between (a step that only waits names none), so that a script can
// follow it; currentStep() exposes the same.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "level/hint_pointer.h"

class CustomerController;

class LevelGuide : public host::Behaviour {
public:
    static void describe(host::Fields<LevelGuide>& f);

    host::Ref<host::TextMesh> hintText;
    host::ObjectRef hand;        // the pointing hand: glides from the step's start to its target
    host::ObjectRef skipButton;  // tapping it ends the guide
    host::ObjectRef goalCard;    // the guide begins once the goal card has closed
    float handSeconds = 1.2f;    // one glide of the hand
    // What the strip and the hand never cover besides the order (the HUD, the buttons).
    std::vector<host::ObjectRef> keepClear;

    // One step: what the hint says, and the objects (names or paths) the hand moves between;
    // a step that only waits has neither.
    struct Step {
        std::string hint;
        std::string from;
        std::string to;
        friend bool operator==(const Step&, const Step&) = default;
    };
    const Step& currentStep() const { return step_; }
    bool isRunning() const { return running_; }

    // Whether the guide is due for this level: career level 1 or free play, not seen yet.
    static bool isDue(host::SettingsStore& settings);

    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;

private:
    bool begin();  // true once the guided customer sits
    // What the player is to do next for the guided customer, from what the kitchen holds now;
    // nothing when the order is complete.
    std::optional<Step> nextStep(const CustomerController& customer) const;
    std::optional<Step> stackStep(const CustomerController& customer) const;
    std::optional<Step> drinkStep(const CustomerController& customer) const;
    std::string say(std::string_view key, const std::string& name = {}) const;  // a hint from the string table
    void show(const Step& step);
    void point();  // the hand and the strip, placed for this frame
    void finish(const char* how);
    bool skipTapped();

    Step step_;
    bool running_ = false;     // the guide is due and not over
    bool guiding_ = false;     // a customer is being guided
    HintPointer pointer_;
    host::ObjectRef customer_;
};
