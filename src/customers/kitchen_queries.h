// The kitchen as a player sees it, asked in one place: what is on the plate, on the grill and in
// the coffee maker, whether something is in hand, where each ingredient and drink comes from, and
// which seated customer still wants what. The first-level guide, the autoplayer and the browser
// build's page hooks all ask these questions; each answer is written here once, by the tags of
// common/scene_names.h.
//
// It lives beside the customers because it answers about them too: customers/ sees kitchen/,
// never the other way round.
//
// Two ways to ask. The functions taking a World search the scene by tag each time (active
// objects, in creation order), for callers that ask now and then. `KitchenFixtures` finds the
// kitchen's fixed objects once and answers from its own lists, for a caller that asks every
// frame.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

class CustomerController;
class IngredientsController;
class SideRequestsController;
class ProductMover;
class SideRequestMover;

namespace kitchen_queries {

// --- the hand and the plate ------------------------------------------------------------------------

// Something is held somewhere in the level: nothing else can be picked up.
bool itemInHand();
// The ingredient IDs stacked on the plate, bottom first.
const std::vector<std::int32_t>& plateStack();
// `onPlate` is the bottom of `order` (or all of it): the stack can still become the order.
bool stackFits(const std::vector<std::int32_t>& order, const std::vector<std::int32_t>& onPlate);

// --- the grill and the coffee maker ---------------------------------------------------------------

// The ingredient being cooked, kept warm or burnt on this grill; null when it is empty.
host::Object* itemOnGrill(const host::Object* grill);
// The drink being prepared or waiting in this coffee maker; null when it is empty.
host::Object* itemInCoffeeMaker(const host::Object* machine);
// Cooked and not burnt, lying there to be taken to the plate.
bool isCooked(const host::Object& grillItem);
bool isBurnt(const host::Object& grillItem);
// Preparing has finished (it may be in the hand already).
bool isBrewed(const host::Object& machineItem);
// Prepared and waiting on the machine to be taken to a customer.
bool isWaitingToBeTaken(const host::Object& machineItem);

// --- customers ------------------------------------------------------------------------------------

// On its seat and not walking off: it can still be served.
bool isWaiting(const CustomerController& customer);
bool wantsProduct(const CustomerController& customer);
bool wantsDrink(const CustomerController& customer);
// The drink it asks for, by its ID from 1; 0 when it asks for none.
int drinkWanted(const CustomerController& customer);
// The waiting customers among `customers` (objects tagged as customers), in their order.
std::vector<CustomerController*> waitingAmong(const std::vector<host::Object*>& customers);
// Every waiting customer of the scene, in creation order.
std::vector<CustomerController*> waitingCustomers(host::World& world);

// --- searching the scene by tag -------------------------------------------------------------------

host::Object* plate(host::World& world);
host::Object* grill(host::World& world);
host::Object* coffeeMaker(host::World& world);
host::Object* trashBin(host::World& world);
host::Object* candyJar(host::World& world);
std::vector<IngredientsController*> ingredientSources(host::World& world);
std::vector<SideRequestsController*> drinkSources(host::World& world);
// The source of this ingredient or drink ID (from 1); null when the kitchen has none.
IngredientsController* ingredientSource(host::World& world, int factoryID);
SideRequestsController* drinkSource(host::World& world, int sideReqID);

// --- the fixed objects, found once ----------------------------------------------------------------

// The plate, grill, coffee maker, bin, candy jar and every ingredient and drink source of a
// loaded level, found once: a level never makes or removes them, only switches them on and off.
// Each answer is what the tag search would give now: switched-off objects are left out.
class KitchenFixtures {
public:
    explicit KitchenFixtures(host::World& world);

    host::Object* plate() const { return firstActive(plates_); }
    host::Object* grill() const { return firstActive(grills_); }
    host::Object* coffeeMaker() const { return firstActive(coffeeMakers_); }
    host::Object* trashBin() const { return firstActive(trashBins_); }
    host::Object* candyJar() const { return firstActive(candyJars_); }
    IngredientsController* ingredientSource(int factoryID) const;
    SideRequestsController* drinkSource(int sideReqID) const;
    // None of the objects found is left: the scene has been replaced (or held none of them),
    // and the lists must be found again.
    bool outlived() const;

private:
    static host::Object* firstActive(const std::vector<host::ObjectRef>& candidates);

    // Every object of the scene with the tag, switched on or not, in creation order.
    std::vector<host::ObjectRef> plates_, grills_, coffeeMakers_, trashBins_, candyJars_;
    std::vector<host::Ref<IngredientsController>> ingredientSources_;
    std::vector<host::Ref<SideRequestsController>> drinkSources_;
};

}  // namespace kitchen_queries
