// The autoplayer: plays a level of the Game scene the way a person would, with one finger. It
// looks at the level as a player sees it (the customers' bubbles, the plate, the grill, the
// coffee maker, the patience bars) by reading the game's state, and acts only through the
// pointer input it hands the world each frame: presses, drags and releases at screen points
// aimed through the main camera at the things it wants, exactly as a finger would arrive.
//
// What it does, most urgent first, whenever its finger is free:
//   candy      a customer about to run out of patience gets a candy (where the level allows it)
//   burnt      a burnt item on the grill goes into the trash bin
//   drinks     a customer whose product has been served gets its drink
//   coffee     an empty coffee maker starts brewing when somebody wants coffee
//   product    the stack for the chosen customer, bottom first: raw items go onto the grill
//              ahead of their turn and come onto the plate once cooked, before they burn; a
//              full stack is carried to the customer
//   drinks     other customers' drinks, while the stack waits for the grill
// A plate whose stack nobody wants any more (its customer ran out of patience) goes into the
// trash bin.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "customers/kitchen_queries.h"
#include "host/host.h"

namespace host {
class Recorder;
}

class CandyController;
class CoffeeMakerController;
class CustomerController;
class GrillController;
class IngredientsController;
class PlateController;
class SideRequestsController;
class TrashBinController;

namespace app {

// What happened in one level.
struct PlaySummary {
    int customersServed = 0;       // paid and left pleased
    int customersLeftUnhappy = 0;  // ran out of patience or were given the wrong thing
    int moneyMade = 0;             // the level's money made at the end, after costs
    int candiesGiven = 0;
    int platesThrownAway = 0;
    int burntThrownAway = 0;
    bool career = false;
    bool levelEnded = false;  // a career level ended (won or lost)
    bool won = false;
    double secondsPlayed = 0;  // level time on the level's clock at the end
    int guideStepsFollowed = 0;  // gestures made at the first-level guide's word
    int secondsLeft = 0;       // career: whole seconds left on the clock at the end
};

class Autoplayer {
public:
    // The world must hold the loaded Game scene.
    explicit Autoplayer(host::World& world);

    // One frame: chooses this frame's pointer input, hands it to the world, steps the world and
    // looks at what came of it.
    void playFrame();
    // Plays until a career level has ended or `maxLevelSeconds` of level time have passed.
    const PlaySummary& play(double maxLevelSeconds);

    bool levelEnded() const;
    const PlaySummary& summary() const { return summary_; }

    // Seconds the player takes to think before each gesture (0: none), to see how a slower player
    // fares. A person's seconds: real time, whatever the game speed.
    void setThinkingTime(double seconds) { thinkingTime_ = seconds; }
    // Whether the player, while the first-level guide runs, does only what its hints say.
    void setFollowsGuide(bool follows) { followsGuide_ = follows; }
    // Whether each gesture is two taps (one where the thing is taken, one where it goes) instead
    // of a drag; the level's input mode must take taps.
    void setPlaysByTaps(bool taps) { taps_ = taps; }
    // Records each frame's input and frame time (the recorder has begun with this world).
    void setRecorder(host::Recorder* recorder) { recorder_ = recorder; }

    // A customer as the tag search finds it, with its controller (null on an object tagged as a
    // customer without one).
    struct SeenCustomer {
        host::Object* object;
        CustomerController* controller;
    };
    // The customers the last look at the level found, in creation order: what the player goes by
    // until the next frame.
    const std::vector<SeenCustomer>& customersSeen() const { return customers_; }

private:
    // One press-drag-release of the finger.
    struct Gesture {
        host::Vec2 from, to;
        std::function<bool()> mayRelease;     // asked while the finger rests at `to`
        std::function<host::Vec2()> giveUp;   // where to let go when `mayRelease` never comes
        std::function<void()> done;           // after the release
        int frame = 0;                        // frames played
        int restedAtTarget = 0;
        bool givenUp = false;
        int releasedFrames = -1;              // frames since the release, -1 before it
    };

    host::InputState nextInput();
    host::InputState gestureInput(Gesture& g);
    host::InputState tapsInput(Gesture& g);
    void observe();
    void decide();

    // --- what the player can do now (each returns true when it started a gesture) ------------
    bool followGuide();
    bool giveCandy();
    bool throwAwayBurnt();
    bool serveDrinks(bool onlyToThoseWaitingForNothingElse);
    bool brewCoffee();
    bool workOnProduct();

    // --- gestures -------------------------------------------------------------------------------
    void drag(host::Vec2 from, host::Vec2 to, std::function<bool()> mayRelease = {},
              std::function<host::Vec2()> giveUp = {}, std::function<void()> done = {});
    host::Vec2 screenPointOf(const host::Object& o) const;  // its collider's centre, else its position
    host::Vec2 screenPointOfWorld(host::Vec3 p) const;

    // --- reading the level ------------------------------------------------------------------
    // Every customer of the scene in creation order, and the waiting ones (seated, not leaving)
    // by patience, least first: this frame's, as refreshCustomers() found them. It runs after each
    // step and before each input is chosen, so every question of a frame reads its answers.
    const std::vector<SeenCustomer>& customers() const;
    const std::vector<CustomerController*>& waitingCustomers() const;
    void refreshCustomers() const;
    void findAgain() const;
    CustomerController* chooseProductCustomer(const std::vector<std::int32_t>& onPlate);
    host::Object* grillItem() const;          // what lies on the grill, if anything
    host::Object* coffeeMakerItem() const;    // what stands in the coffee maker, if anything
    // The customer is the last one, in the order the plate, a drink and a candy search them,
    // with this closeness flag set: the one a release now would reach.
    bool reachesOnly(const CustomerController& customer, bool CustomerController::*flag) const;
    bool pointerFree() const;

    host::World& world_;
    host::Recorder* recorder_ = nullptr;
    mutable kitchen_queries::KitchenFixtures kitchen_;  // the plate, grill, sources...: found once a scene
    // What the tag searches answered (the customers, the kitchen's switched-on fixtures and their
    // controllers, the camera), kept until the world's searchVersion() changes: customers come
    // and go a few times a minute, and a search each frame cost more than the rest of a look.
    struct Found {
        host::Object* plate = nullptr;
        host::Object* grill = nullptr;
        host::Object* coffeeMaker = nullptr;
        host::Object* trashBin = nullptr;
        PlateController* plateController = nullptr;
        GrillController* grillController = nullptr;
        CoffeeMakerController* coffeeMakerController = nullptr;
        TrashBinController* trashBinController = nullptr;
        CandyController* candyJar = nullptr;
        bool camera = false;
    };
    mutable Found found_;
    mutable std::vector<SeenCustomer> customers_;
    mutable std::optional<std::uint64_t> foundVersion_;  // the searchVersion() found_ and customers_ are of
    mutable std::vector<CustomerController*> waiting_;
    // What grillItem() and coffeeMakerItem() answer this frame, once asked.
    mutable std::optional<host::Object*> grillItem_, coffeeMakerItem_;
    mutable long customersFrame_ = -1;  // the frame the waiting list and the two items are of
    PlaySummary summary_;
    std::optional<Gesture> gesture_;
    host::Vec2 pointer_{640, 360};
    double thinkingTime_ = 0;
    bool followsGuide_ = false;
    bool taps_ = false;
    double thinkingUntil_ = 0;  // game time
    host::ObjectRef productCustomer_;  // whose stack is being built
    // The leaving customers already counted (only those still walking out: a set of every
    // customer ever counted grew without end over a long free play), by id, and the same list
    // being made for this frame (kept, so that no frame allocates).
    std::vector<long> countedCustomers_, leaving_;
};

}  // namespace app
