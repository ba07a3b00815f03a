#include "customers/kitchen_queries.h"

#include <algorithm>

#include "common/level_state.h"
#include "common/scene_names.h"
#include "customers/customer_controller.h"
#include "kitchen/grill_controller.h"
#include "kitchen/ingredients_controller.h"
#include "kitchen/product_mover.h"
#include "kitchen/side_request_mover.h"
#include "kitchen/side_requests_controller.h"

namespace kitchen_queries {
namespace {

// The child of `holder` that an item of kind Mover is being processed in. A machine holds one
// item at a time (one dropped on a busy machine is gone at once), put on after the machine's own
// children (the grill's ring marks among them), so the search starts from the last child.
template <class Mover>
host::Object* itemIn(const host::Object* holder) {
    if (!holder) return nullptr;
    const std::vector<host::Object*>& children = holder->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (auto* m = (*child)->get<Mover>(); m && m->processFlag && !(*child)->isDestroyed()) return *child;
    return nullptr;
}

// The behaviours of class T on the objects tagged `tag`, in their order.
template <class T>
std::vector<T*> componentsTagged(host::World& world, const std::string& tag) {
    std::vector<T*> out;
    for (host::Object* o : world.findAllWithTag(tag))
        if (auto* c = o->get<T>()) out.push_back(c);
    return out;
}

template <class Source>
Source* sourceWithID(const std::vector<Source*>& sources, int Source::*id, int wanted) {
    for (Source* s : sources)
        if (s->*id == wanted) return s;
    return nullptr;
}

// What the tag search offers of a live object: it is switched on, with its parents.
bool offered(const host::Object& o) { return o.activeInHierarchy(); }

}  // namespace

// --- the hand and the plate ------------------------------------------------------------------------

bool itemInHand() { return levelState.itemIsInHand; }

const std::vector<std::int32_t>& plateStack() { return levelState.deliveryQueueItemsContent; }

bool stackFits(const std::vector<std::int32_t>& order, const std::vector<std::int32_t>& onPlate) {
    return onPlate.size() <= order.size() && std::equal(onPlate.begin(), onPlate.end(), order.begin());
}

// --- the grill and the coffee maker ---------------------------------------------------------------

// Cooking marks the grill full and it is marked empty only as its item leaves, so an empty grill
// needs no look through its children (its ring's marks are children too).
host::Object* itemOnGrill(const host::Object* grill) {
    if (const auto* g = grill ? grill->get<GrillController>() : nullptr; g && g->isEmpty) return nullptr;
    return itemIn<ProductMover>(grill);
}

host::Object* itemInCoffeeMaker(const host::Object* machine) { return itemIn<SideRequestMover>(machine); }

bool isCooked(const host::Object& grillItem) {
    auto* m = grillItem.get<ProductMover>();
    return m && m->is(ItemState::CookedIngredient) && m->isProcessed && !m->isOverburned;
}

// The burnt state is set with the burnt flag in the same step, so either tells.
bool isBurnt(const host::Object& grillItem) { return grillItem.compareTag(tags::overburnedIngredient); }

bool isBrewed(const host::Object& machineItem) {
    auto* m = machineItem.get<SideRequestMover>();
    return m && m->isProcessed;
}

bool isWaitingToBeTaken(const host::Object& machineItem) {
    return isBrewed(machineItem) && machineItem.compareTag(tags::sideRequest);
}

// --- customers ------------------------------------------------------------------------------------

bool isWaiting(const CustomerController& customer) { return customer.isOnSeat && !customer.isLeaving; }

bool wantsProduct(const CustomerController& customer) { return !customer.mainOrderIsFulfilled; }

bool wantsDrink(const CustomerController& customer) {
    return customer.customerSideReq != -1 && !customer.sideRequestIsFulfilled;
}

int drinkWanted(const CustomerController& customer) { return wantsDrink(customer) ? customer.customerSideReq + 1 : 0; }

std::vector<CustomerController*> waitingAmong(const std::vector<host::Object*>& customers) {
    std::vector<CustomerController*> out;
    for (host::Object* o : customers)
        if (auto* c = o->get<CustomerController>(); c && isWaiting(*c)) out.push_back(c);
    return out;
}

std::vector<CustomerController*> waitingCustomers(host::World& world) {
    return waitingAmong(world.findAllWithTag(tags::customer));
}

// --- searching the scene by tag -------------------------------------------------------------------

host::Object* plate(host::World& world) { return world.findWithTag(tags::serverPlate); }
host::Object* grill(host::World& world) { return world.findWithTag(tags::grill); }
host::Object* coffeeMaker(host::World& world) { return world.findWithTag(tags::coffeeMaker); }
host::Object* trashBin(host::World& world) { return world.findWithTag(tags::trashbin); }
host::Object* candyJar(host::World& world) { return world.findWithTag(tags::candy); }

std::vector<IngredientsController*> ingredientSources(host::World& world) {
    return componentsTagged<IngredientsController>(world, tags::ingredient);
}

std::vector<SideRequestsController*> drinkSources(host::World& world) {
    return componentsTagged<SideRequestsController>(world, tags::sideRequest);
}

IngredientsController* ingredientSource(host::World& world, int factoryID) {
    return sourceWithID(ingredientSources(world), &IngredientsController::factoryID, factoryID);
}

SideRequestsController* drinkSource(host::World& world, int sideReqID) {
    return sourceWithID(drinkSources(world), &SideRequestsController::sideReqID, sideReqID);
}

// --- the fixed objects, found once ----------------------------------------------------------------

KitchenFixtures::KitchenFixtures(host::World& world) {
    for (host::Object* o : world.allObjects()) {
        if (o->compareTag(tags::serverPlate)) plates_.push_back(o->ref());
        if (o->compareTag(tags::grill)) grills_.push_back(o->ref());
        if (o->compareTag(tags::coffeeMaker)) coffeeMakers_.push_back(o->ref());
        if (o->compareTag(tags::trashbin)) trashBins_.push_back(o->ref());
        if (o->compareTag(tags::candy)) candyJars_.push_back(o->ref());
        if (o->compareTag(tags::ingredient))
            if (auto* s = o->get<IngredientsController>()) ingredientSources_.push_back(host::refTo(*s));
        if (o->compareTag(tags::sideRequest))
            if (auto* s = o->get<SideRequestsController>()) drinkSources_.push_back(host::refTo(*s));
    }
}

host::Object* KitchenFixtures::firstActive(const std::vector<host::ObjectRef>& candidates) {
    for (const host::ObjectRef& ref : candidates)
        if (host::Object* o = ref.getOrNull(); o && offered(*o)) return o;
    return nullptr;
}

bool KitchenFixtures::outlived() const {
    for (const auto* list : {&plates_, &grills_, &coffeeMakers_, &trashBins_, &candyJars_})
        for (const host::ObjectRef& ref : *list)
            if (ref.alive()) return false;
    for (const auto& ref : ingredientSources_)
        if (ref.alive()) return false;
    for (const auto& ref : drinkSources_)
        if (ref.alive()) return false;
    return true;
}

IngredientsController* KitchenFixtures::ingredientSource(int factoryID) const {
    for (const auto& ref : ingredientSources_)
        if (IngredientsController* s = ref.getOrNull(); s && offered(s->object()) && s->factoryID == factoryID) return s;
    return nullptr;
}

SideRequestsController* KitchenFixtures::drinkSource(int sideReqID) const {
    for (const auto& ref : drinkSources_)
        if (SideRequestsController* s = ref.getOrNull(); s && offered(s->object()) && s->sideReqID == sideReqID) return s;
    return nullptr;
}

}  // namespace kitchen_queries
