#include "level/hint_pointer.h"

#include <algorithm>
#include <cmath>

#include "common/scene_names.h"
#include "customers/customer_controller.h"
#include "customers/kitchen_queries.h"
#include "kitchen/product_mover.h"

using hint_layout::Box;

namespace {

// What an object covers; a point where it draws nothing of its own.
Box boxOf(const host::Object& o) {
    if (auto box = hint_layout::pictureBox(o)) return *box;
    const host::Vec3 p = o.position();
    return {p.x, p.y, p.x, p.y};
}

host::Vec2 planeOf(host::Vec3 p) { return {p.x, p.y}; }

// The stack reaches as high as the next item will stand: the burger being built shows whole the
// moment its next part lands.
Box stackBox(const host::Object& plate) {
    Box box = boxOf(plate);
    const host::Object* top = nullptr;
    for (const host::Object* child : plate.children())
        if (child->get<ProductMover>() && child->activeSelf() && !child->isDestroyed()) top = child;
    if (top) box = box.joined(boxOf(*top).movedBy({0, ProductMover::kStackStep}));
    return box;
}

// Where one part of every customer (its bubble, its patience bar) shows, appended to `out`.
void addCustomersParts(host::World& world, host::ObjectRef CustomerController::*part, std::vector<Box>& out) {
    for (const host::Object* o : world.findAllWithTag(tags::customer)) {
        auto* customer = o->get<CustomerController>();
        const host::Object* shown = customer ? (customer->*part).getOrNull() : nullptr;
        if (shown && shown->activeInHierarchy())
            if (auto box = hint_layout::pictureBox(*shown)) out.push_back(*box);
    }
}

}  // namespace

std::vector<Box> HintPointer::ordersInView(host::World& world) {
    std::vector<Box> out;
    if (const host::Object* plate = kitchen_queries::plate(world)) out.push_back(stackBox(*plate));
    addCustomersParts(world, &CustomerController::requestBubble, out);
    return out;
}

std::vector<Box> HintPointer::patienceInView(host::World& world) {
    std::vector<Box> out;
    addCustomersParts(world, &CustomerController::patienceBarBG, out);
    return out;
}

void HintPointer::attach(host::Ref<host::TextMesh> text, host::ObjectRef hand, std::vector<host::ObjectRef> fixed,
                         float handSeconds) {
    text_ = std::move(text);
    hand_ = std::move(hand);
    fixed_ = std::move(fixed);
    handSeconds_ = handSeconds;
    if (host::TextMesh* t = text_.getOrNull(); t && t->object().parent()) {
        const host::Object& strip = *t->object().parent();
        strip_ = strip.ref();
        stripHome_ = planeOf(strip.position());
        const Box box = boxOf(strip);
        stripSize_ = {box.width(), box.height()};
    }
    if (host::Object* h = hand_.getOrNull()) {
        // The fingertip is the top middle of the hand's pictures.
        const Box box = boxOf(*h);
        const host::Vec2 tip{(box.x0 + box.x1) / 2, box.y1};
        handShape_.aroundTip = box.movedBy(host::Vec2{} - tip);
        handFromTip_ = planeOf(h->position()) - tip;
    }
}

void HintPointer::say(const std::string& line) {
    handClock_ = 0;
    if (host::TextMesh* t = text_.getOrNull()) t->text = line;
    if (host::Object* strip = strip_.getOrNull()) strip->setActive(true);
}

// The next hint starts from the strip's home again.
void HintPointer::hide() {
    if (host::Object* strip = strip_.getOrNull()) strip->setActive(false);
    if (host::Object* hand = hand_.getOrNull()) hand->setActive(false);
    route_.reset();
    stripAt_.reset();
}

void HintPointer::update(host::World& world, const host::Object* from, const host::Object* to,
                         const std::vector<Box>& keepClear, float deltaTime) {
    std::vector<Box> clear = keepClear;
    for (const host::ObjectRef& ref : fixed_)
        if (const host::Object* o = ref.getOrNull(); o && o->activeInHierarchy()) clear.push_back(boxOf(*o));
    const Box view = hint_layout::view(world);

    route_.reset();
    if (to && hand_)
        route_ = from ? hint_layout::routeHand(handShape_, boxOf(*from), boxOf(*to), clear, view)
                      : hint_layout::restHand(handShape_, boxOf(*to), clear, view);
    placeHand(deltaTime);

    for (const host::Object* o : {from, to})
        if (o) clear.push_back(boxOf(*o));
    placeStrip(world, clear);
}

// The hand glides from the route's start to its end, rests there a moment, and starts again.
void HintPointer::placeHand(float deltaTime) {
    host::Object* hand = hand_.getOrNull();
    if (!hand) return;
    hand->setActive(route_.has_value());
    if (!route_) return;
    handClock_ += deltaTime;
    const float t = std::min(1.0f, std::fmod(handClock_, handSeconds_ + 0.4f) / handSeconds_);
    const float s = host::smoothStep(0, 1, t);
    const host::Vec2 tip = route_->from + (route_->to - route_->from) * s;
    // Turned half round, the hand hangs the other way from its tip.
    const host::Vec2 at = tip + (route_->pointsDown ? host::Vec2{} - handFromTip_ : handFromTip_);
    hand->setLocalEulerAngles({0, 0, route_->pointsDown ? 180.0f : 0.0f});
    hand->setPosition({at.x, at.y, hand->position().z});
}

void HintPointer::placeStrip(host::World& world, const std::vector<Box>& keepClear) {
    host::Object* strip = strip_.getOrNull();
    if (!strip || !strip->activeSelf()) return;
    // Rather not over the hand's glide, then the patience bars where there is room: a player
    // reading the hint still sees who is about to leave.
    std::vector<Box> ratherClear;
    if (route_) ratherClear.push_back(hint_layout::sweptBox(handShape_, *route_));
    const std::vector<Box> bars = patienceInView(world);
    ratherClear.insert(ratherClear.end(), bars.begin(), bars.end());
    const std::optional<host::Vec2> spot =
        hint_layout::placeStrip(stripSize_, stripHome_, stripAt_, keepClear, ratherClear, hint_layout::view(world));
    // No spot leaves everything clear (a screen crowded past any layout): the strip stays home.
    stripAt_ = spot;
    const host::Vec2 at = spot.value_or(stripHome_);
    strip->setPosition({at.x, at.y, strip->position().z});
}
