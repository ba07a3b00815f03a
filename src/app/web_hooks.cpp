// What the page and its browser tests may ask the running game (web build only): where an
// object is on the screen and the kitchen as the player sees it, so that a test touches what the
// game shows instead of guessing pixels. Points are in the canvas's pixels, y down from the top,
// with the canvas size alongside: the page maps them onto its own coordinates.
#include <emscripten/emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "customers/customer_controller.h"
#include "customers/kitchen_queries.h"
#include "host/sdl/window_main.h"
#include "host/host.h"
#include "customers/plate_controller.h"
#include "kitchen/coffee_maker_controller.h"
#include "kitchen/ingredients_controller.h"
#include "kitchen/product_mover.h"
#include "kitchen/side_request_mover.h"
#include "kitchen/side_requests_controller.h"
#include "common/level_state.h"
#include "level/main_game_controller.h"

// Hands a copy of the bytes to the page as Module.recordingSoFar (a Uint8Array).
EM_JS(void, stackserve_hand_recording, (const char* bytes, int size), {
    Module.recordingSoFar = HEAPU8.slice(bytes, bytes + size);
});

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

json customersOf(host::World& world) {
    json customers = json::array();
    for (CustomerController* c : kitchen_queries::waitingCustomers(world)) {
        const host::Object& o = c->object();
        customers.push_back({{"name", o.name()},
                             {"at", pointOfWorld(world, o.position())},
                             {"patience", c->currentCustomerPatience},
                             {"ingredients", c->productIngredientsIDs},
                             {"needsProduct", kitchen_queries::wantsProduct(*c)},
                             {"drink", kitchen_queries::drinkWanted(*c)}});
    }
    return customers;
}

// Where a source is and whether it gives one now, by its ID.
template <class Source>
json sourcesOf(host::World& world, const std::vector<Source*>& sources, int Source::*id) {
    json out = json::object();
    for (Source* s : sources)
        out[std::to_string(s->*id)] = {{"at", pointOf(world, s->object())}, {"needsProcess", s->needsProcess}, {"canCreate", s->canCreate}};
    return out;
}

json kitchenOf(host::World& world) {
    json out = {{"customers", customersOf(world)},
                {"sources", sourcesOf(world, kitchen_queries::ingredientSources(world), &IngredientsController::factoryID)},
                {"drinks", sourcesOf(world, kitchen_queries::drinkSources(world), &SideRequestsController::sideReqID)},
                {"itemInHand", kitchen_queries::itemInHand()},
                {"level", {{"moneyMade", MainGameController::totalMoneyMade},
                           {"goal", MainGameController::requiredBalance},
                           {"finished", MainGameController::gameIsFinished},
                           {"paused", levelState.isPaused},
                           {"time", world.time().timeSinceLevelLoad()}}}};
    if (host::Object* plate = kitchen_queries::plate(world))
        out["plate"] = {{"at", pointOf(world, *plate)},
                        {"stack", kitchen_queries::plateStack()},
                        {"full", MainGameController::deliveryQueueIsFull},
                        {"canDeliver", PlateController::canDeliverOrder}};
    if (host::Object* grill = kitchen_queries::grill(world)) {
        out["grill"] = {{"at", pointOfWorld(world, grill->position())}, {"item", nullptr}};
        if (host::Object* item = kitchen_queries::itemOnGrill(grill))
            out["grill"]["item"] = {{"at", pointOf(world, *item)}, {"id", item->get<ProductMover>()->factoryID},
                                    {"cooked", kitchen_queries::isCooked(*item)},
                                    {"burnt", kitchen_queries::isBurnt(*item)}};
    }
    if (host::Object* machine = kitchen_queries::coffeeMaker(world)) {
        auto* c = machine->get<CoffeeMakerController>();
        out["coffeeMaker"] = {{"at", pointOfWorld(world, machine->position())}, {"empty", c && c->isEmpty}, {"item", nullptr}};
        if (host::Object* item = kitchen_queries::itemInCoffeeMaker(machine))
            out["coffeeMaker"]["item"] = {{"at", pointOf(world, *item)}, {"id", item->get<SideRequestMover>()->sideReqID},
                                          {"ready", kitchen_queries::isWaitingToBeTaken(*item)}};
    }
    if (host::Object* bin = kitchen_queries::trashBin(world)) out["bin"] = pointOf(world, *bin);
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

// The game's recording so far, closed as if the game stopped now, as Module.recordingSoFar: a
// test plays it back on the desktop. Returns its size, 0 when nothing records.
EMSCRIPTEN_KEEPALIVE int stackserve_recording_so_far() {
    host::Recorder* recorder = host::runningRecorder();
    if (!recorder) return 0;
    std::string bytes = recorder->closedSoFar();
    stackserve_hand_recording(bytes.data(), int(bytes.size()));
    return int(bytes.size());
}

}  // extern "C"
