/*
 * Shows the level's goal, time and products on a card and holds the clock and the customers back
 * until it closes. onStart takes both holds, fills the card once and starts the show coroutine,
 * which waits for a tap or the time limit and then calls close. The holds are counters in
 * levelState, so each one taken must be given back exactly once; showing_ keeps track of that.
 */
#include "level/goal_card.h"

#include "common/clock_text.h"
#include "common/level_state.h"
#include "common/new_things.h"
#include "common/picture_fit.h"
#include "common/pointer_rules.h"
#include "common/settings_keys.h"
#include "common/stored_values.h"
#include "common/text_keys.h"
#include "customers/restaurant_menu.h"
#include "level/main_game_controller.h"

void GoalCard::describe(host::Fields<GoalCard>& f) {
    f.field("goalLabel", &GoalCard::goalLabel);
    f.field("timeLabel", &GoalCard::timeLabel);
    f.field("productSlots", &GoalCard::productSlots);
    f.field("productPictures", &GoalCard::productPictures);
    f.field("showSeconds", &GoalCard::showSeconds);
    f.field("newLabel", &GoalCard::newLabel);
    f.field("newSlots", &GoalCard::newSlots);
    f.field("menu", &GoalCard::menu);
}

// The level controller has set the mode, goal and time in its creation step.
void GoalCard::onStart() {
    ++levelState.clockHolds;
    ++levelState.customerHolds;
    showing_ = true;
    fillIn();
    startTask(show(), "goalCard");
}

std::vector<int> GoalCard::levelProducts() const {
    std::vector<int> products;
    auto& settings = world().settings();
    if (MainGameController::gameMode == settings_keys::Career) {
        int listed = stored_values::careerProductCount(settings, productPictures.size());
        // A missing entry reads as 0, which fillIn treats as no product.
        for (int k = 0; k < listed; ++k) products.push_back(settings.getInt(settings_keys::careerProduct(k), 0));
    } else {
        // Outside career mode the products are simply the numbers from 1 up to the count of
        // pictures.
        for (std::size_t n = 1; n <= productPictures.size(); ++n) products.push_back(int(n));
    }
    return products;
}

void GoalCard::fillIn() {
    const bool career = MainGameController::gameMode == settings_keys::Career;
    const host::Strings& strings = world().strings();
    const std::string goal = std::to_string(MainGameController::requiredBalance);
    const std::string goalLine = strings.text(career ? text_keys::goalCareer : text_keys::goalFreePlay, {goal});
    std::string timeLine = strings.text(text_keys::goalNoTime);
    if (career) {
        const int seconds = stored_values::careerLevelSeconds(world().settings());
        timeLine = strings.text(text_keys::goalTime, {clock_text::of(seconds)});
    }
    if (goalLabel) goalLabel->text = goalLine;
    if (timeLabel) timeLabel->text = timeLine;

    std::string productsLine;
    const std::vector<int> products = levelProducts();
    std::vector<host::Object*> shown;
    for (std::size_t i = 0; i < productSlots.size(); ++i) {
        if (!productSlots[i]) continue;
        // 0 means no product. Slots past the end of the list are hidden, and so are those whose
        // number has no picture: with six slots and four products, the last two go dark.
        const int n = i < products.size() ? products[i] : 0;
        const bool known = n >= 1 && std::size_t(n) <= productPictures.size();
        productSlots[i]->object().setActive(known);
        if (!known) continue;
        productSlots[i]->material().mainTexture = productPictures[std::size_t(n - 1)];
        shown.push_back(&productSlots[i]->object());
    }
    centre(productSlots, shown);
    for (int n : products) productsLine += (productsLine.empty() ? "" : ",") + std::to_string(n);
    const std::string newLine = fillInNewThings();
    host::log::debug("Goal card: " + goalLine + " / " + timeLine + " / products " + productsLine +
                     (newLine.empty() ? "" : " / " + newLine));
}

// Slots and label are cleared first, so each early return leaves no leftovers from the scene on
// the card. The returned line goes into fillIn's log entry; an empty one is left out there.
std::string GoalCard::fillInNewThings() {
    for (const host::Ref<host::Renderer>& slot : newSlots)
        if (slot) slot->object().setActive(false);
    if (newLabel) newLabel->text = "";
    const RestaurantMenu* restaurant = menu ? menu->get<RestaurantMenu>() : nullptr;
    if (!restaurant || MainGameController::gameMode != settings_keys::Career) return "";
    const new_things::NewThings fresh = new_things::newAtChosenLevel(world().settings(), restaurant->recipes());
    if (!fresh.announced()) return "";

    const host::Strings& strings = world().strings();
    std::string names;
    std::vector<host::Object*> shown;
    // As many pictures as there are slots; the line names every new thing.
    for (const RestaurantMenu::Shown& thing : restaurant->shown(fresh)) {
        // A thing without a name key adds nothing to the line but can still get a picture.
        if (!thing.nameKey.empty()) {
            if (!names.empty()) names += strings.text(text_keys::listSeparator);
            names += strings.text(thing.nameKey);
        }
        // shown.size() is the index of the next slot to fill. When the slots run out, or the next
        // one is unset, the picture is skipped but the loop goes on, so that the names stay
        // complete.
        if (shown.size() >= newSlots.size() || !newSlots[shown.size()]) continue;
        host::Renderer& slot = *newSlots[shown.size()];
        slot.object().setActive(true);
        picture_fit::show(slot, thing.picture, slot.meshSize);  // the scene's size is the box: the card fills in once
        shown.push_back(&slot.object());
    }
    centre(newSlots, shown);
    const std::string line = strings.text(text_keys::goalNew, {names});
    if (newLabel) newLabel->text = line;
    return line;
}

// Spreads the shown objects evenly around x = 0 of their parent, using the distance between the
// first two slots as the step. With a step of 2, three objects land at -2, 0 and 2, and two at -1
// and 1; y and z stay as they are. With fewer than two slots, or one of the first two unset, there
// is no step to measure and nothing moves.
void GoalCard::centre(const std::vector<host::Ref<host::Renderer>>& slots, const std::vector<host::Object*>& shown) {
    if (slots.size() < 2 || !slots[0] || !slots[1]) return;
    // Must be read before the loop, which may move these same two slots.
    const float step = slots[1]->object().localPosition().x - slots[0]->object().localPosition().x;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        host::Vec3 p = shown[i]->localPosition();
        // Inside the loop shown holds at least one object, so the unsigned size() - 1 cannot wrap
        // around.
        p.x = (float(i) - float(shown.size() - 1) / 2) * step;
        shown[i]->setLocalPosition(p);
    }
}

host::Task GoalCard::show() {
    float shown = 0;
    // The frame the level opens in may carry the press that chose it: only later taps close.
    co_await host::nextFrame();
    // Phase::Ended is the end of a press, so a finger that goes down now closes the card when it
    // lifts. With showSeconds at 0 the card closes right after the one-frame wait above.
    while (shown < showSeconds && !pointer_rules::pressed(world().input(), pointer_rules::Phase::Ended)) {
        shown += world().time().deltaTime();
        co_await host::nextFrame();
    }
    close();
}

void GoalCard::close() {
    // A second call must do nothing: lowering the counters twice would cancel a hold that someone
    // else still has.
    if (!showing_) return;
    showing_ = false;
    --levelState.clockHolds;
    --levelState.customerHolds;
    host::log::debug("Goal card closed");
    object().setActive(false);
}
