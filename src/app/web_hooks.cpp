// What the page and its browser tests may ask the running game (web build only): where an
// object is on the screen and the kitchen as the player sees it, so that a test touches what the
// game shows instead of guessing pixels. Points are in the canvas's pixels, y down from the top,
// with the canvas size alongside: the page maps them onto its own coordinates.
#include <emscripten/emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "customers/customer_controller.h"
#include "host/sdl/window_main.h"
#include "host/host.h"
#include "customers/plate_controller.h"
#include "kitchen/coffee_maker_controller.h"
#include "kitchen/ingredients_controller.h"
#include "kitchen/product_mover.h"
#include "kitchen/side_request_mover.h"
#include "kitchen/side_requests_controller.h"
#include "level/main_game_controller.h"

namespace {

using nlohmann::json;

json pointOfWorld(host::World& world, host::Vec3 p) {
    host::Vec2 s = world.worldToScreenPoint(p);
    return {{"x", s.x}, {"y", float(world.screen().height) - s.y}};
}

// The collider's centre (what a press picks), else the object's position.
json pointOf(host::World& world, const host::Object& o) {
    if (auto* c = o.get<host::Collider>(); c && c->enabled) {
        auto [lo, hi] = world.colliderBounds(*c);
        return pointOfWorld(world, (lo + hi) * 0.5f);
    }
    return pointOfWorld(world, o.position());
}

json framed(host::World& world, json body) {
    body["scene"] = world.activeSceneName();
    body["frame"] = world.time().frameCount();
    body["width"] = world.screen().width;
    body["height"] = world.screen().height;
    return body;
}

const char* answer(const json& j) {
    static std::string text;  // read by the caller before the next call
    text = j.dump();
    return text.c_str();
}

template <class T>
T* componentOf(host::Object* o) {
    return o ? o->get<T>() : nullptr;
}

// The first child of `holder` whose mover of type M is being processed there.
template <class M>
host::Object* itemOn(host::Object* holder) {
    if (!holder) return nullptr;
    for (host::Object* child : holder->children())
        if (auto* m = child->get<M>(); m && m->processFlag && !child->isDestroyed()) return child;
    return nullptr;
}

json customersOf(host::World& world) {
    json customers = json::array();
    for (host::Object* o : world.findAllWithTag("customer")) {
        auto* c = o->get<CustomerController>();
        if (!c || !c->isOnSeat || c->isLeaving) continue;
        bool wantsDrink = c->customerSideReq != -1 && !c->sideRequestIsFulfilled;
        customers.push_back({{"name", o->name()},
                             {"at", pointOfWorld(world, o->position())},
                             {"patience", c->currentCustomerPatience},
                             {"ingredients", c->productIngredientsIDs},
                             {"needsProduct", !c->mainOrderIsFulfilled},
                             {"drink", wantsDrink ? c->customerSideReq + 1 : 0}});
    }
    return customers;
}

json sourcesOf(host::World& world) {
    json out = json::object();
    for (host::Object* o : world.findAllWithTag("ingredient"))
        if (auto* s = o->get<IngredientsController>())
            out[std::to_string(s->factoryID)] = {{"at", pointOf(world, *o)}, {"needsProcess", s->needsProcess}, {"canCreate", s->canCreate}};
    return out;
}

json drinksOf(host::World& world) {
    json out = json::object();
    for (host::Object* o : world.findAllWithTag("sideRequest"))
        if (auto* s = o->get<SideRequestsController>())
            out[std::to_string(s->sideReqID)] = {{"at", pointOf(world, *o)}, {"needsProcess", s->needsProcess}, {"canCreate", s->canCreate}};
    return out;
}

json kitchenOf(host::World& world) {
    json out = {{"customers", customersOf(world)}, {"sources", sourcesOf(world)}, {"drinks", drinksOf(world)},
                {"itemInHand", IngredientsController::itemIsInHand},
                {"level", {{"moneyMade", MainGameController::totalMoneyMade},
                           {"goal", MainGameController::requiredBalance},
                           {"finished", MainGameController::gameIsFinished}}}};
    if (host::Object* plate = world.findWithTag("serverPlate"))
        out["plate"] = {{"at", pointOf(world, *plate)},
                        {"stack", MainGameController::deliveryQueueItemsContent},
                        {"full", MainGameController::deliveryQueueIsFull},
                        {"canDeliver", PlateController::canDeliverOrder}};
    if (host::Object* grill = world.findWithTag("grill")) {
        out["grill"] = {{"at", pointOfWorld(world, grill->position())}, {"item", nullptr}};
        if (host::Object* item = itemOn<ProductMover>(grill)) {
            auto* m = item->get<ProductMover>();
            out["grill"]["item"] = {{"at", pointOf(world, *item)}, {"id", m->factoryID},
                                    {"cooked", item->compareTag("ingredient") && m->isProcessed && !m->isOverburned},
                                    {"burnt", item->compareTag("overburnedIngredient")}};
        }
    }
    if (host::Object* machine = world.findWithTag("coffeeMaker")) {
        auto* c = machine->get<CoffeeMakerController>();
        out["coffeeMaker"] = {{"at", pointOfWorld(world, machine->position())}, {"empty", c && c->isEmpty}, {"item", nullptr}};
        if (host::Object* item = itemOn<SideRequestMover>(machine)) {
            auto* m = item->get<SideRequestMover>();
            out["coffeeMaker"]["item"] = {{"at", pointOf(world, *item)}, {"id", m->sideReqID},
                                          {"ready", m->isProcessed && item->compareTag("sideRequest")}};
        }
    }
    if (host::Object* bin = world.findWithTag("trashbin")) out["bin"] = pointOf(world, *bin);
    return out;
}

}  // namespace

extern "C" {

// {"x", "y", ...} of the object with this name or path, or {"missing": name} when there is none.
EMSCRIPTEN_KEEPALIVE const char* stackserve_screen_point(const char* name) {
    host::World* world = host::runningWorld();
    if (!world) return answer({{"error", "no world yet"}});
    host::Object* o = world->find(name ? name : "");
    if (!o) return answer(framed(*world, {{"missing", name ? name : ""}}));
    json p = pointOf(*world, *o);
    return answer(framed(*world, {{"x", p["x"]}, {"y", p["y"]}}));
}

// The kitchen as a player sees it: the seated customers and what they still want (stacks of
// ingredient IDs, bottom first; a drink ID or 0), where each ingredient and drink source is and
// whether it can give one now, the plate and its stack, the grill and the coffee maker with what
// lies in them, the bin, and whether an item is in hand.
EMSCRIPTEN_KEEPALIVE const char* stackserve_kitchen() {
    host::World* world = host::runningWorld();
    if (!world) return answer({{"error", "no world yet"}});
    return answer(framed(*world, kitchenOf(*world)));
}

// An int from the settings store (progress checks after a reload).
EMSCRIPTEN_KEEPALIVE int stackserve_setting_int(const char* key) {
    host::World* world = host::runningWorld();
    return world ? world->settings().getInt(key ? key : "", 0) : 0;
}

}  // extern "C"
