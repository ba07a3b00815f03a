/*
 * Leads the player through one customer's order, step by step. Each update works out the next step
 * afresh from the order, the plate, the grill and the coffee maker, so a mistake or a step taken
 * early simply changes what comes next. Nothing is scripted ahead. The late update then turns the
 * step's object names into objects and hands them to the pointer. While it runs, the guide holds
 * counters in the shared `levelState`, and `finish` must give back exactly what `onStart` and
 * `begin` took.
 */
#include "level/level_guide.h"

#include <array>

#include "common/level_state.h"
#include "common/pointer_rules.h"
#include "common/scene_names.h"
#include "common/settings_keys.h"
#include "common/text_keys.h"
#include "customers/customer_controller.h"
#include "customers/kitchen_queries.h"
#include "kitchen/ingredients_controller.h"
#include "kitchen/product_mover.h"
#include "kitchen/side_request_mover.h"
#include "kitchen/side_requests_controller.h"
#include "level/main_game_controller.h"

void LevelGuide::describe(host::Fields<LevelGuide>& f) {
    f.field("hintText", &LevelGuide::hintText);
    f.field("hand", &LevelGuide::hand);
    f.field("skipButton", &LevelGuide::skipButton);
    f.field("goalCard", &LevelGuide::goalCard);
    f.field("handSeconds", &LevelGuide::handSeconds);
    f.field("keepClear", &LevelGuide::keepClear);
}

namespace {

// What the hints call an ingredient or a drink, by its ID from 1.
template <std::size_t N>
std::string nameOf(host::World& world, const std::array<std::string_view, N>& names, int id) {
    // IDs start at 1 and the array at 0, so ID 3 reads entry 2. An ID outside 1..N is shown as its
    // number instead of reading past the array.
    return id >= 1 && std::size_t(id) <= N ? world.strings().text(names[std::size_t(id - 1)]) : std::to_string(id);
}

// Steps keep names, not pointers, and `point` looks them up again each frame. The parent's name
// narrows the search: a "Patty" under "Grill" gives "Grill/Patty".
std::string pathOf(const host::Object& o) {
    return o.parent() ? o.parent()->name() + "/" + o.name() : o.name();
}

}  // namespace

bool LevelGuide::isDue(host::SettingsStore& settings) {
    // A guide once finished or skipped stays away in both modes. Otherwise free play always gets
    // it, a career only on level 1.
    if (settings.getInt(settings_keys::GuideSeen, 0) == 1) return false;
    if (settings.getString(settings_keys::GameMode) != settings_keys::Career) return true;  // free play
    return settings.getInt(settings_keys::CareerLevelID, 0) == 1;
}

// The level controller has set the level up in its creation step.
void LevelGuide::onStart() {
    running_ = isDue(world().settings());
    if (!running_) {
        object().setActive(false);
        return;
    }
    // A count, not a flag, so other holders of the clock are not disturbed; `finish` takes this
    // one off again.
    ++levelState.clockHolds;
    pointer_.attach(hintText, hand, keepClear, handSeconds);
    // Hiding works on the strip and hand that `attach` has just stored, so it has to come second.
    pointer_.hide();
    host::log::debug("Guide: started");
}

void LevelGuide::onUpdate() {
    if (!running_) return;
    // Checked before anything else, so the guide can be skipped even before it has a customer.
    if (skipTapped()) return finish("skipped");
    if (!guiding_ && !begin()) return;
    // The customer is looked up anew each frame; one that is gone or leaving ends the guide.
    auto* customer = customer_ ? customer_->get<CustomerController>() : nullptr;
    if (!customer || customer->isLeaving) return finish("done");
    customer->fillCustomerPatience();  // the guided customer waits as long as the guide takes
    if (auto next = nextStep(*customer)) {
        // Only a changed step is shown: `say` restarts the hand's glide, and calling it every
        // frame would keep the hand at its start.
        if (!(*next == step_)) show(*next);
    } else {
        finish("done");
    }
}

// Late in the frame, when everything has moved and landed for this frame.
void LevelGuide::onLateUpdate() {
    if (running_ && guiding_) point();
}

bool LevelGuide::begin() {
    // Tried again each frame until the goal card is gone and somebody is waiting.
    if (goalCard && goalCard->activeInHierarchy()) return false;
    const std::vector<CustomerController*> waiting = kitchen_queries::waitingCustomers(world());
    if (waiting.empty()) return false;
    customer_ = waiting.front()->object().ref();
    guiding_ = true;
    ++levelState.customerHolds;  // no second customer while this one is guided
    return true;
}

std::optional<LevelGuide::Step> LevelGuide::nextStep(const CustomerController& customer) const {
    const bool stack = kitchen_queries::wantsProduct(customer) && !customer.isOnlyAskingForDrink;
    if (stack)
        if (auto step = stackStep(customer)) return step;
    // The drink's turn comes once the stack asks for nothing more, and the plate is served last.
    if (auto step = drinkStep(customer)) return step;
    if (stack)
        return Step{say(text_keys::guidePlate), "ServingPlate", customer.object().name()};
    return std::nullopt;
}

// The stack, bottom first; nothing once it is complete.
std::optional<LevelGuide::Step> LevelGuide::stackStep(const CustomerController& customer) const {
    const std::vector<std::int32_t>& order = customer.productIngredientsIDs;
    const std::vector<std::int32_t>& onPlate = kitchen_queries::plateStack();
    if (!kitchen_queries::stackFits(order, onPlate)) return Step{say(text_keys::guideWrong), "ServingPlate", "TrashBin"};

    host::Object* grill = kitchen_queries::grill(world());
    host::Object* onGrill = kitchen_queries::itemOnGrill(grill);
    auto* grilled = onGrill ? onGrill->get<ProductMover>() : nullptr;
    // Comes before the check for a complete stack, so a burnt item is sent to the bin even when
    // the plate needs nothing more.
    if (grilled && kitchen_queries::isBurnt(*onGrill))
        return Step{say(text_keys::guideBurnt), pathOf(*onGrill), "TrashBin"};
    if (onPlate.size() >= order.size()) return std::nullopt;

    // The plate's size is the index of the next part: with order {1, 4, 2} and {1} on the plate,
    // next is order[1] = 4. The size check above keeps the index in range.
    const int next = order[onPlate.size()];
    const std::string name = nameOf(world(), text_keys::ingredientNames, next);
    IngredientsController* source = kitchen_queries::ingredientSource(world(), next);
    if (!source) return std::nullopt;
    if (!source->needsProcess) {
        const std::string hint = say(onPlate.empty() ? text_keys::guideFirst : text_keys::guidePut, name);
        return Step{hint, source->object().name(), "ServingPlate"};
    }
    if (grilled && grilled->isProcessed && grilled->factoryID == next)
        return Step{say(text_keys::guideOffGrill, name), pathOf(*onGrill), "ServingPlate"};
    // Empty names mean there is nothing to do but wait; `point` then hides the hand.
    if (grilled) return Step{say(text_keys::guideCooking, name), "", ""};
    return Step{say(text_keys::guideGrill, name), source->object().name(), grill ? grill->name() : "Grill"};
}

std::optional<LevelGuide::Step> LevelGuide::drinkStep(const CustomerController& customer) const {
    const int id = kitchen_queries::drinkWanted(customer);
    // 0 stands for no drink wanted.
    if (id == 0) return std::nullopt;
    const std::string name = nameOf(world(), text_keys::drinkNames, id);
    SideRequestsController* source = kitchen_queries::drinkSource(world(), id);
    if (!source) return std::nullopt;
    const std::string who = customer.object().name();
    if (!source->needsProcess) return Step{say(text_keys::guideDrink, name), source->object().name(), who};

    host::Object* machine = kitchen_queries::coffeeMaker(world());
    host::Object* inMachine = kitchen_queries::itemInCoffeeMaker(machine);
    auto* brewing = inMachine ? inMachine->get<SideRequestMover>() : nullptr;
    // A brewed drink goes from the machine to the customer; one still brewing only asks for
    // patience, and an empty machine asks for a mug.
    if (brewing && kitchen_queries::isBrewed(*inMachine)) return Step{say(text_keys::guideDrink, name), pathOf(*inMachine), who};
    if (brewing) return Step{say(text_keys::guideBrewing, name), "", ""};
    return Step{say(text_keys::guideMug), source->object().name(), machine ? machine->name() : "CoffeeMaker"};
}

std::string LevelGuide::say(std::string_view key, const std::string& name) const {
    return world().strings().text(key, {name});
}

void LevelGuide::show(const Step& step) {
    // Kept for the comparison in `onUpdate` and for `point`, which reads its names every frame.
    step_ = step;
    pointer_.say(step.hint);
    host::log::debug("Guide: " + step.hint + (step.from.empty() ? "" : " [" + step.from + " -> " + step.to + "]"));
}

// The hand goes from the step's start to its target (hidden while the step only waits); the
// strip stands clear of both, of the stack on the plate and of the order's bubble.
void LevelGuide::point() {
    host::Object* from = step_.from.empty() ? nullptr : world().find(step_.from);
    host::Object* to = step_.to.empty() ? nullptr : world().find(step_.to);
    // With a target but no start the pointer would rest the hand beside the target, so a start
    // that cannot be found hides the hand altogether.
    if (!from) to = nullptr;
    pointer_.update(world(), from, to, HintPointer::ordersInView(world()), world().time().deltaTime());
}

bool LevelGuide::skipTapped() {
    if (!skipButton) return false;
    host::Ray ray;
    host::RaycastHit hit;
    host::Object* tapped = pointer_rules::pressedObject(world(), pointer_rules::Phase::Ended, ray, hit);
    // The first test matters: a tap on nothing and a button that no longer exists are both null
    // and would otherwise count as equal.
    return tapped && tapped == skipButton.getOrNull();
}

// The guide is over for good: it is remembered, and the level runs on its own.
void LevelGuide::finish(const char* how) {
    running_ = false;
    world().settings().setInt(settings_keys::GuideSeen, 1);
    --levelState.clockHolds;
    // The customer hold exists only once `begin` has succeeded; a skip before that must leave the
    // count alone. Hence `guiding_` is cleared after this line, not before.
    if (guiding_) --levelState.customerHolds;
    guiding_ = false;
    host::log::debug(std::string("Guide: ") + how);
    pointer_.hide();
    object().setActive(false);
}
