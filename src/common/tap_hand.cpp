/*
 * Keeps track of the one thing held by taps and works out which kitchen place lies under a tap.
 * hold records the thing with its scale in a single shared record; placingTap later lets it go and
 * asks placeUnder for the place. The release test and the place search both compare world x and y
 * with rectangles, so depth plays no part.
 */
#include "common/tap_hand.h"

#include <algorithm>
#include <limits>

#include "common/pointer_rules.h"
#include "common/scene_names.h"
#include "common/side_request_taker.h"

namespace tap_hand {

namespace {

struct Held {
    host::ObjectRef thing;
    host::Vec3 scale;  // its own size, given back when it is let go
};
Held held;

constexpr float kHeldEnlargement = 1.2f;

Area boxArea(std::pair<host::Vec3, host::Vec3> box) { return {box.first.x, box.first.y, box.second.x, box.second.y}; }

Area pictureArea(const host::Object& object, const host::Renderer& picture) {
    const float hx = picture.meshSize.x / 2, hy = picture.meshSize.y / 2;
    // Starts inside out, so the first corner replaces all four bounds.
    Area a{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
           std::numeric_limits<float>::lowest()};
    // All four corners are needed because the object may be turned: a square of side 2 turned 45
    // degrees about z reaches about 1.41 to each side, not 1.
    for (host::Vec3 corner : {host::Vec3{-hx, -hy, 0}, host::Vec3{hx, -hy, 0}, host::Vec3{-hx, hy, 0}, host::Vec3{hx, hy, 0}}) {
        const host::Vec3 w = object.transformPoint(corner);
        a = {std::min(a.minX, w.x), std::min(a.minY, w.y), std::max(a.maxX, w.x), std::max(a.maxY, w.y)};
    }
    return a;
}

bool under(const host::World& world, const host::Object* object, host::Vec3 point) {
    return object && object->activeInHierarchy() && areaOf(world, *object).contains(point);
}

// A customer answers at its body and at its request bubble, as it does for a drag.
bool customerUnder(const host::World& world, const host::Object& customer, const SideRequestTaker& taker,
                   host::Vec3 point) {
    return under(world, &customer, point) || under(world, taker.requestBubbleObject(), point);
}

}  // namespace

Area areaOf(const host::World& world, const host::Object& object) {
    // A disabled collider is passed over and the picture's bounds are used instead.
    if (const auto* collider = object.get<host::Collider>(); collider && collider->enabled)
        return boxArea(world.colliderBounds(*collider));
    if (const auto* picture = object.get<host::Renderer>()) return pictureArea(object, *picture);
    const host::Vec3 p = object.position();
    // With neither collider nor picture the area shrinks to one point, which contains only that
    // exact x and y.
    return {p.x, p.y, p.x, p.y};
}

bool dragsFollow() { return levelState.inputMode != InputMode::Taps; }

bool releaseHolds(const host::World& world, const Area& takenFrom) {
    switch (levelState.inputMode) {
    case InputMode::Drag: return false;
    case InputMode::Taps: return true;
    // An Area still at its defaults contains no point, so in this mode it never holds.
    case InputMode::Both: return takenFrom.contains(world.screenToWorldPoint(world.input().mousePosition));
    }
    return false;
}

void hold(host::Object& thing, host::Vec3 spot) {
    // The scale must be read before the enlargement below, or letGo would give back the enlarged
    // size. For the same reason a held thing has to be let go before it is held again.
    held = {thing.ref(), thing.localScale()};
    thing.setPosition(spot);
    thing.setLocalScale(held.scale * kHeldEnlargement);
    levelState.itemIsInHand = true;
}

bool holds(const host::Object& thing) { return held.thing && &*held.thing == &thing; }

bool holdsAnything() { return bool(held.thing); }

void letGo(host::Object& thing) {
    if (!holds(thing)) return;
    thing.setLocalScale(held.scale);
    held = {};
}

std::optional<host::Vec2> tapEnded(const host::World& world) {
    return pointer_rules::pressed(world.input(), pointer_rules::Phase::Ended);
}

Place placeUnder(host::World& world, host::Vec2 screenPoint) {
    if (world.screenPointToRay(screenPoint).offPicture) return {};
    const host::Vec3 point = world.screenToWorldPoint(screenPoint);
    // Customers come before the kitchen places, so a customer wins where the two overlap; among
    // overlapping customers the first one found wins.
    for (host::Object* customer : world.findAllWithTag(tags::customer)) {
        const auto* taker = customer->get<SideRequestTaker>();
        if (taker && taker->takesDeliveries() && customerUnder(world, *customer, *taker, point))
            return {PlaceKind::Customer, customer};
    }
    const std::pair<const std::string&, PlaceKind> kitchen[] = {{tags::serverPlate, PlaceKind::Plate},
                                                                {tags::trashbin, PlaceKind::TrashBin},
                                                                {tags::grill, PlaceKind::Grill},
                                                                {tags::coffeeMaker, PlaceKind::CoffeeMaker}};
    for (const auto& [tag, kind] : kitchen) {
        host::Object* place = world.findWithTag(tag);
        if (under(world, place, point)) return {kind, place};
    }
    return {};
}

std::optional<Place> placingTap(host::World& world, host::Object& thing) {
    std::optional<host::Vec2> at = tapEnded(world);
    if (!at) return std::nullopt;
    // Let go even when the tap lands on no place: the caller then gets a Place of kind Nothing,
    // while an empty optional means no tap ended this frame.
    letGo(thing);
    return placeUnder(world, *at);
}

}  // namespace tap_hand
