#include "kitchen/grill_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/cues.h"
#include "common/pointer_rules.h"
#include "kitchen/product_mover.h"

namespace {
constexpr host::Vec3 cueAboveItem{0.75f, 0.55f, -0.3f};  // beside the ring's top, in front of the item
}

void GrillController::describe(host::Fields<GrillController>& f) {
    f.classWide("grillTimer", &grillTimer);
    f.classWide("grillKeepWarmTimer", &grillKeepWarmTimer);
    f.state("isOn", &GrillController::isOn);
    f.state("isEmpty", &GrillController::isEmpty);
    f.state("isWarm", &GrillController::isWarm);
    f.state("isOverburned", &GrillController::isOverburned);
    f.field("frySfx", &GrillController::frySfx);
    f.field("readySfx", &GrillController::readySfx);
    f.field("overburnSfx", &GrillController::overburnSfx);
    f.field("notYetSfx", &GrillController::notYetSfx);
    f.field("lightGO", &GrillController::lightGO);
    f.field("statusMat", &GrillController::statusMat);
    f.field("ringMark", &GrillController::ringMark);
    f.field("ringMarks", &GrillController::ringMarks);
    f.field("ringRadius", &GrillController::ringRadius);
    f.field("readyCue", &GrillController::readyCue);
    f.field("burningCue", &GrillController::burningCue);
}

void GrillController::onStart() {
    showLight(0);
    buildRing();
}

// Frying shows the idle light: only a waiting or a burnt item changes it.
void GrillController::onUpdate() {
    if (isWarm)
        showLight(1);
    else if (isOverburned)
        showLight(2);
    else
        showLight(0);
    showRing();
}

// Marks clockwise from the top, round the spot where an item lies.
void GrillController::buildRing() {
    if (!ringMark || ringMarks <= 0) return;
    const host::Vec3 centre = object().position() + ProductMover::grillSpot + host::Vec3{0, 0, -0.05f};
    for (int i = 0; i < ringMarks; ++i) {
        const float a = 2.0f * 3.14159265f * float(i) / float(ringMarks);
        host::Object& mark = world().instantiate(
            *ringMark, centre + host::Vec3{std::sin(a) * ringRadius, std::cos(a) * ringRadius, 0}, host::Quat::identity());
        mark.setName("RingMark" + std::to_string(i));
        mark.setParent(&object(), true);
        mark.setActive(false);
        ring_.push_back(mark.ref());
    }
}

// An item cooks here only while the grill is not empty: cooking marks it full, and it is marked
// empty only as its item leaves. So an empty grill needs no look through its children (the ring's
// marks are children too, and the ring asks every frame). It holds one item at a time, put on after
// the marks were made, so the search starts from the last child. kitchen_queries::itemOnGrill
// does the same.
float GrillController::ringShare() const {
    if (isEmpty) return 0;
    const std::vector<host::Object*>& children = object().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const host::Object* child = *it;
        const auto* item = child->get<ProductMover>();
        if (!item || !item->processFlag || child->isDestroyed() || item->isOverburned) continue;
        return item->isProcessed ? 1 - std::min(1.0f, item->keepWarmProgress()) : std::min(1.0f, item->cookingProgress());
    }
    return 0;
}

void GrillController::showRing() {
    if (ring_.empty()) return;
    const int lit = int(std::ceil(ringShare() * float(ring_.size()) - 1e-4f));
    // Most frames show the ring as it stands: the marks are set again only when the length or
    // the colour changes (nothing else sets them).
    if (lit == shownRing_.lit && isWarm == shownRing_.warm) return;
    shownRing_ = {lit, isWarm};
    const host::Color colour = isWarm ? host::Color{0.35f, 0.85f, 0.35f, 1} : host::Color{1, 0.6f, 0.15f, 1};
    for (std::size_t i = 0; i < ring_.size(); ++i) {
        host::Object* mark = ring_[i].getOrNull();
        if (!mark) continue;
        mark->setActive(int(i) < lit);
        if (auto* r = mark->get<host::Renderer>()) r->material().color = colour;
    }
}

void GrillController::showLight(std::size_t entry) {
    lightGO->require<host::Renderer>().setSharedMaterial(statusMat.at(entry));
}

void GrillController::playSfx(const host::AudioClipRef& _sfx) {
    pointer_rules::playIfIdle(object().require<host::AudioSource>(), _sfx);
}

void GrillController::playCue(const host::AudioClipRef& sfx) {
    if (!sfx) return;
    auto& source = object().require<host::AudioSource>();
    source.clip = sfx;
    source.play();
}

void GrillController::showCue(const host::ObjectRef& badgeTemplate) {
    cues::badge(world(), badgeTemplate, &object(), ProductMover::grillSpot + cueAboveItem);
}

void GrillController::markEmpty() {
    isEmpty = true;
    isWarm = false;
    isOn = false;
}
