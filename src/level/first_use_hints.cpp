/*
 * Collects the hints this level owes the player and shows them one at a time, each as soon as it
 * has something to point at. onStart fills due_ once; onUpdate either times the showing hint or
 * scans due_ for a usable one, and onLateUpdate steers the hand. The target is worked out afresh
 * from the waiting customers each time it is needed, so showing_ holds just a kind and an ID. Once
 * due_ is empty and no hint shows, the object switches itself off.
 */
#include "level/first_use_hints.h"

#include <algorithm>

#include "common/hints_seen.h"
#include "common/level_state.h"
#include "common/pointer_rules.h"
#include "common/new_things.h"
#include "common/text_keys.h"
#include "customers/customer_controller.h"
#include "customers/kitchen_queries.h"
#include "customers/restaurant_menu.h"
#include "kitchen/ingredients_controller.h"
#include "kitchen/side_requests_controller.h"
#include "level/level_guide.h"

void FirstUseHints::describe(host::Fields<FirstUseHints>& f) {
    f.field("hintText", &FirstUseHints::hintText);
    f.field("hand", &FirstUseHints::hand);
    f.field("keepClear", &FirstUseHints::keepClear);
    f.field("goalCard", &FirstUseHints::goalCard);
    f.field("guide", &FirstUseHints::guide);
    f.field("menu", &FirstUseHints::menu);
    f.field("showSeconds", &FirstUseHints::showSeconds);
    f.field("handSeconds", &FirstUseHints::handSeconds);
}

// The level controller has set the level up (and the hand-over has said what came before) in
// its creation step.
void FirstUseHints::onStart() {
    menu_ = menu ? menu->get<RestaurantMenu>() : nullptr;
    if (menu_) recipes_ = menu_->recipes().productIngredients;
    const new_things::NewThings fresh =
        menu_ ? new_things::newAtChosenLevel(world().settings(), menu_->recipes()) : new_things::NewThings{};
    // The first level's guide introduces everything it offers.
    if (!fresh.firstLevel) {
        using K = Hint::Kind;
        // The order of these pushes is the priority, since onUpdate takes the first usable entry.
        for (int p : fresh.products) due_.push_back({K::Product, p});
        for (int i : fresh.ingredients) due_.push_back({K::Ingredient, i});
        for (int d : fresh.drinks) due_.push_back({K::Drink, d});
        if (fresh.candyJar) due_.push_back({K::CandyJar, 0});
    }
    // Hints already marked as seen drop out before any can show.
    std::erase_if(due_, [&](const Hint& h) { return hints_seen::seen(world().settings(), seenName(h)); });
    pointer_.attach(hintText, hand, keepClear, handSeconds);
    pointer_.hide();
    if (due_.empty()) object().setActive(false);
}

void FirstUseHints::onUpdate() {
    if (showing_) {
        shownFor_ += world().time().deltaTime();
        // A hint ends when its time is up, its target is gone (say, no waiting customer needs it
        // any more), the player presses what it points at, or the level finishes.
        if (shownFor_ >= showSeconds || !pointingFor(*showing_).to || pointedAtIsPressed() || levelState.gameIsFinished)
            end();
        // Even when a hint has just ended, the next one waits at least until the following frame.
        return;
    }
    if (waitsForTheOpeners() || levelState.gameIsFinished) return;
    // A hint that is not usable yet is skipped but stays due, so a later one can overtake it: with
    // product 4 and drink 2 due and only the drink wanted, the drink's hint shows first.
    for (const Hint& hint : due_)
        if (const Pointing at = pointingFor(hint); at.to) return show(hint, at);
}

void FirstUseHints::onLateUpdate() {
    if (!showing_) return;
    // Looked up again here, so the hand moves on when another customer becomes the match.
    const Pointing at = pointingFor(*showing_);
    pointer_.update(world(), at.from, at.to, HintPointer::ordersInView(world()), world().time().deltaTime());
}

bool FirstUseHints::waitsForTheOpeners() const {
    if (goalCard && goalCard->activeInHierarchy()) return true;
    // A guide that is unset, inactive or without a LevelGuide counts as not running and holds
    // nothing back.
    const host::Object* g = guide.getOrNull();
    const LevelGuide* running = g && g->activeInHierarchy() ? g->get<LevelGuide>() : nullptr;
    return running && running->isRunning();
}

// The first waiting customer the hint is about: one ordering the product, one whose product
// needs the ingredient, one wanting the drink; for candy the one that has waited longest.
CustomerController* FirstUseHints::customerFor(const Hint& hint) const {
    std::vector<CustomerController*> waiting = kitchen_queries::waitingCustomers(world());
    auto needs = [&](const CustomerController* c) {
        // A customer who only asks for a drink matches no product or ingredient hint.
        const bool product = kitchen_queries::wantsProduct(*c) && !c->isOnlyAskingForDrink;
        const std::vector<std::int32_t>& order = c->productIngredientsIDs;
        switch (hint.kind) {
            case Hint::Kind::Product:
                // The ID is checked before it indexes recipes_. The lists must agree in length and
                // order: for the recipe {1, 4, 2}, neither {1, 4} nor {4, 1, 2} matches.
                return product && hint.id >= 1 && std::size_t(hint.id) <= recipes_.size() &&
                       std::equal(order.begin(), order.end(), recipes_[std::size_t(hint.id - 1)].begin(),
                                  recipes_[std::size_t(hint.id - 1)].end());
            case Hint::Kind::Ingredient: return product && std::find(order.begin(), order.end(), hint.id) != order.end();
            case Hint::Kind::Drink: return kitchen_queries::drinkWanted(*c) == hint.id;
            case Hint::Kind::CandyJar: return true;
        }
        return false;
    };
    std::erase_if(waiting, [&](const CustomerController* c) { return !needs(c); });
    if (waiting.empty()) return nullptr;
    if (hint.kind != Hint::Kind::CandyJar) return waiting.front();
    // The lowest patience value stands for the longest wait: of 12, 5 and 9 the customer with 5 is
    // taken. On a tie min_element keeps the earlier one.
    return *std::min_element(waiting.begin(), waiting.end(), [](const CustomerController* a, const CustomerController* b) {
        return a->currentCustomerPatience < b->currentCustomerPatience;
    });
}

// A product's hint points at the customer who ordered it, an ingredient's or a drink's at its
// source, the candy jar's from the jar to the customer. Nothing to point at: not usable yet.
FirstUseHints::Pointing FirstUseHints::pointingFor(const Hint& hint) const {
    // This comes before the choice of kind, so even a hint about a source waits until an order
    // needs that source.
    CustomerController* customer = customerFor(hint);
    if (!customer) return {};
    switch (hint.kind) {
        case Hint::Kind::Product: return {nullptr, &customer->object()};
        case Hint::Kind::Ingredient: {
            IngredientsController* source = kitchen_queries::ingredientSource(world(), hint.id);
            // With no source found `to` stays null, and the hint remains due instead of showing
            // with nowhere to point.
            return {nullptr, source ? &source->object() : nullptr};
        }
        case Hint::Kind::Drink: {
            SideRequestsController* source = kitchen_queries::drinkSource(world(), hint.id);
            return {nullptr, source ? &source->object() : nullptr};
        }
        case Hint::Kind::CandyJar: {
            host::Object* jar = kitchen_queries::candyJar(world());
            return jar ? Pointing{jar, &customer->object()} : Pointing{};
        }
    }
    return {};
}

std::string FirstUseHints::nameOf(const std::vector<std::string>& names, int id) const {
    // A number without a name appears as digits: with five names, ID 6 gives "6".
    return id >= 1 && std::size_t(id) <= names.size() ? world().strings().text(names[std::size_t(id - 1)]) : std::to_string(id);
}

std::string FirstUseHints::textOf(const Hint& hint) const {
    auto& strings = world().strings();
    switch (hint.kind) {
        case Hint::Kind::Product: return strings.text(text_keys::hintNewProduct, {nameOf(menu_->productNames, hint.id)});
        case Hint::Kind::Ingredient:
            return strings.text(text_keys::hintNewIngredient, {nameOf(menu_->ingredientNames, hint.id)});
        case Hint::Kind::Drink: return strings.text(text_keys::hintNewDrink, {nameOf(menu_->drinkNames, hint.id)});
        case Hint::Kind::CandyJar: return strings.text(text_keys::hintCandyJar);
    }
    return {};
}

// onStart filters with this key and show stores it, so both must go through here. Changing a key
// makes hints already seen appear again.
std::string FirstUseHints::seenName(const Hint& hint) {
    switch (hint.kind) {
        case Hint::Kind::Product: return hints_seen::productHint(hint.id);
        case Hint::Kind::Ingredient: return hints_seen::ingredientHint(hint.id);
        case Hint::Kind::Drink: return hints_seen::drinkHint(hint.id);
        case Hint::Kind::CandyJar: return std::string(hints_seen::candyJarHint);
    }
    return {};
}

// Stored as it shows: a player who leaves the level now has still been told.
void FirstUseHints::show(Hint hint, const Pointing& at) {
    showing_ = hint;
    shownFor_ = 0;
    hints_seen::markSeen(world().settings(), seenName(hint));
    // This changes the list that onUpdate is looping over, so the caller must leave its loop right
    // after the call. It is also why the hint comes in as a copy: a reference into due_ would no
    // longer be valid for textOf below.
    std::erase_if(due_, [&](const Hint& h) { return h.kind == hint.kind && h.id == hint.id; });
    const std::string text = textOf(hint);
    pointer_.say(text);
    // at.to is used without a check here; onUpdate has tested it before calling.
    host::log::debug("Hint: " + text + " [" + (at.from ? at.from->name() : "") + " -> " + at.to->name() + "]");
}

void FirstUseHints::end() {
    showing_.reset();
    pointer_.hide();
    if (due_.empty()) object().setActive(false);
}

// Call this only while a hint shows, because showing_ is read without a check.
bool FirstUseHints::pointedAtIsPressed() const {
    host::Ray ray;
    host::RaycastHit hit;
    const host::Object* pressed = pointer_rules::pressedObject(world(), ray, hit);
    if (!pressed) return false;
    const Pointing at = pointingFor(*showing_);
    // at.from may be null, but pressed is not null at this point, so a missing start never counts
    // as pressed.
    return pressed == at.to || pressed == at.from;
}
