#include "kitchen/product_mover.h"

#include <cmath>
#include <optional>
#include <string>

#include "common/coin_math.h"
#include "common/cues.h"
#include "common/level_state.h"
#include "common/pointer_rules.h"
#include "common/scene_names.h"
#include "common/text_mesh_controller.h"
#include "common/tint_rule.h"
#include "kitchen/grill_controller.h"
#include "kitchen/ingredients_controller.h"
#include "kitchen/trash_bin_controller.h"

using host::ObjectRef;

void ProductMover::describe(host::Fields<ProductMover>& f) {
    f.state("factoryID", &ProductMover::factoryID);
    f.state("needsProcess", &ProductMover::needsProcess);
    f.state("processFlag", &ProductMover::processFlag);
    f.state("isProcessed", &ProductMover::isProcessed);
    f.state("isOverburned", &ProductMover::isOverburned);
    f.state("isProcessing", &ProductMover::isProcessing);
    f.state("processorTag", &ProductMover::processorTag);
    f.field("beforeAfterMat", &ProductMover::beforeAfterMat);
    f.state("target", &ProductMover::target);
    f.state("canGetDragged", &ProductMover::canGetDragged);
    f.state("serverPlate", &ProductMover::serverPlate);
    f.state("grill", &ProductMover::grill);
    f.state("trashBin", &ProductMover::trashBin);
    f.state("isFinished", &ProductMover::isFinished);
    f.field("minDeliveryDistance", &ProductMover::minDeliveryDistance);
    f.state("tmpPos", &ProductMover::tmpPos);
    f.state("hitInfo", &ProductMover::hitInfo);
    f.state("ray", &ProductMover::ray);
    f.field("money3dText", &ProductMover::money3dText);
    f.state("myDistance", &ProductMover::myDistance);
    f.state("_Pos", &ProductMover::_Pos);
    f.field("puffTemplate", &ProductMover::puffTemplate);
}

namespace {
ObjectRef refOf(host::Object* o) { return o ? o->ref() : ObjectRef(); }
}  // namespace

// Runs after the source has handed over factoryID, needsProcess and processorTag.
void ProductMover::onStart() {
    processFlag = false;
    isProcessed = false;
    isOverburned = false;
    isProcessing = false;
    canGetDragged = true;
    serverPlate = refOf(world().findWithTag(tags::serverPlate));
    grill = refOf(world().findWithTag(tags::grill));
    trashBin = refOf(world().findWithTag(tags::trashbin));
    target = needsProcess ? grill : serverPlate;
    isFinished = false;
    minDeliveryDistance = 1.0f;
}

void ProductMover::onUpdate() {
    if (tap_hand::holds(object())) {
        if (std::optional<tap_hand::Place> place = tap_hand::placingTap(world(), object())) dropOn(*place);
        return;
    }
    const bool released = pointer_rules::pointerReleased(world());
    if (pointer_rules::pointerHeld(world()) && canGetDragged) followInputPosition();
    if (released && !isFinished) {
        canGetDragged = false;
        if (!heldForATap()) dropOn(placeInReach());
    }
    if (needsProcess) {
        const bool mayPickUp = !levelState.deliveryQueueIsFull && !IngredientsController::itemIsInHand;
        if (isProcessed && !isOverburned && mayPickUp) manageSecondDrag();
        if (isProcessed && isOverburned && mayPickUp) manageDiscard();
        const bool cooking = processFlag && !isProcessed;
        const bool waitingForRoom = isProcessed && !isOverburned && levelState.deliveryQueueIsFull;
        if ((cooking || waitingForRoom) && !IngredientsController::itemIsInHand &&
            pointer_rules::pressBelongsTo(world(), object().tag(), object().name(), ray, hitInfo))
            answerPressTooEarly();
    }
    if (!processFlag || (isProcessed && target == serverPlate)) changeTargetsColor(target);
}

// --- where a released item went -----------------------------------------------------------------

// A drag reaches the place the item heads for when it ends near enough: strictly nearer than the
// reach on the first release, the reach itself included when taken again from the grill.
tap_hand::Place ProductMover::placeInReach() const {
    using tap_hand::PlaceKind;
    const bool again = is(ItemState::CookedIngredient) || is(ItemState::OverburnedIngredient);
    const bool reached = again ? distanceTo(target) <= minDeliveryDistance : withinReachOf(target);
    if (!reached) return {};
    if (target == serverPlate) return {PlaceKind::Plate, &*serverPlate};
    if (target == grill) return {PlaceKind::Grill, &*grill};
    if (target == trashBin) return {PlaceKind::TrashBin, &*trashBin};
    return {};
}

// The one decision for an ingredient item, however it came: the place it went to takes it, or
// it goes where an item goes that nothing took.
void ProductMover::dropOn(const tap_hand::Place& place) {
    using tap_hand::PlaceKind;
    if (is(ItemState::HeldIngredient)) {
        checkCorrectPlacement(place.kind == PlaceKind::Plate);
    } else if (is(ItemState::RawIngredient)) {
        checkCorrectPlacementOnProcessor(place.kind == PlaceKind::Grill);
    } else if (is(ItemState::CookedIngredient)) {
        if (place.kind == PlaceKind::Plate)
            landFromGrill();
        else
            putBackOnGrill();
    } else if (is(ItemState::OverburnedIngredient)) {
        if (place.kind == PlaceKind::TrashBin)
            throwAway();
        else
            putBackOnGrill();
    }
}

// --- the serving plate ------------------------------------------------------------------------

void ProductMover::checkCorrectPlacement(bool onPlate) {
    if (onPlate)
        landOnServingPlate();
    else
        vanish();
    isFinished = true;
}

// Each item stands kStackStep higher and 0.2 nearer the camera than the one below it.
void ProductMover::landOnServingPlate() {
    host::Object& plate = *serverPlate;
    const int n = levelState.deliveryQueueItems;
    const host::Vec3 p = plate.position();
    object().setPosition({p.x, p.y + kStackStep * float(n), p.z - (0.2f * float(n) + 0.1f)});
    object().setParent(&plate, true);
    levelState.deliveryQueueItems += 1;
    levelState.deliveryQueueItemsContent.push_back(factoryID);
    tint_rule::setColour(plate, tint_rule::cleared);
    // Stacked: it only moves with the plate from now on. A cooking task it runs goes on.
    setEnabled(false);
}

// --- the grill ----------------------------------------------------------------------------------

void ProductMover::checkCorrectPlacementOnProcessor(bool onGrill) {
    const bool empty = target->require<GrillController>().isEmpty;
    if (!onGrill) {
        tint_rule::setColour(*target, tint_rule::cleared);  // no longer held over it
        vanish();
    } else if (putOnMachine(empty, grillSpot)) {
        pressAreaOfGrillSlot();
        startTask(processRawIngredient(), "processRawIngredient");
    }
    if (empty) isFinished = true;  // dropped on a busy grill it is gone before it is looked at again
}

void ProductMover::putBackOnGrill() {
    target = grill;  // its press area stays the grill slot's
    object().setParent(&*grill, true);
    object().setPosition(grill->position() + grillSpot);
}

// The slot: the grill's width, from the grill's lower edge to above the item, in front of both.
// The collider box is set in the item's own axes, whatever its turn and scale.
void ProductMover::pressAreaOfGrillSlot() {
    auto* collider = object().get<host::Collider>();
    auto* grillPicture = grill->get<host::Renderer>();
    if (!collider || !grillPicture) return;
    const host::Vec3 grillScale = grill->lossyScale();
    const host::Vec3 grillSize{grillPicture->meshSize.x * grillScale.x, grillPicture->meshSize.y * grillScale.y, 0};
    const float bottom = -grillSize.y / 2, top = grillSpot.y + 0.35f;
    const host::Vec3 slotSize{grillSize.x, top - bottom, 0.6f};
    const host::Vec3 slotCentre = grill->position() + host::Vec3{0, (top + bottom) / 2, grillSpot.z};
    const host::Quat toLocal = object().rotation().inverse();
    const host::Vec3 scale = object().lossyScale();
    const host::Vec3 size = toLocal.rotate(slotSize), centre = toLocal.rotate(slotCentre - object().position());
    collider->kind = host::ColliderKind::Box;
    collider->size = {std::abs(size.x / scale.x), std::abs(size.y / scale.y), std::abs(size.z / scale.z)};
    collider->center = {centre.x / scale.x, centre.y / scale.y, centre.z / scale.z};
}

void ProductMover::answerPressTooEarly() {
    startTask(cues::shake(world(), object().ref(), 0.08f), "shake");
    GrillController& g = grill->require<GrillController>();
    g.playCue(g.notYetSfx);
}

void ProductMover::showMaterial(std::size_t entry) {
    setMaterial(beforeAfterMat.at(entry));
}

// Three phases, each with its own clock: cooking, keeping warm, burning. The grill's ring shows
// the first two clocks (cookingProgress, keepWarmProgress).
host::Task ProductMover::processRawIngredient() {
    startCooking();
    while (cookingProgress_ < 1) {
        cookingProgress_ += cookingStep();
        co_await host::nextFrame();
    }
    finishCooking();
    while (keepWarmProgress_ < 1) {
        keepWarmProgress_ += keepWarmStep();
        if (keepWarmProgress_ >= burningFrom && !isBurning_ && !is(ItemState::HeldIngredient)) startBurning();
        host::log::debug("Time to OverBurn: " + host::formatFloat(1 - keepWarmProgress_));
        co_await host::nextFrame();
    }
    // Stacked on the plate, or meeting a held item in this one pass: it stays cooked for good.
    if (is(ItemState::HeldIngredient) || IngredientsController::itemIsInHand) co_return;
    burn();
}

void ProductMover::startCooking() {
    processFlag = true;
    isProcessed = false;
    isOverburned = false;
    isProcessing = true;
    cookingProgress_ = keepWarmProgress_ = 0;
    GrillController& g = grill->require<GrillController>();
    g.isOn = true;
    g.isEmpty = false;
    g.playSfx(g.frySfx);
}

// Scaled frame time, so cooking stands still while the game is paused. It goes on while the
// level is held: a patty put on the grill during the guide is ready when the guide asks for it.
float ProductMover::cookingStep() const {
    return world().time().deltaTime() * (1.0f / GrillController::grillTimer);
}

void ProductMover::finishCooking() {
    isProcessing = false;
    isProcessed = true;
    isOverburned = false;
    GrillController& g = grill->require<GrillController>();
    g.isWarm = true;
    g.playSfx(g.readySfx);
    setState(ItemState::CookedIngredient);
    // Back to the template's name, so that the press test of the second drag finds it.
    const std::string name = object().name();
    const std::size_t suffix = IngredientsController::rawSuffix.size();
    object().setName(name.size() >= suffix ? name.substr(0, name.size() - suffix) : std::string());
    showMaterial(1);
    target = serverPlate;
    g.showCue(g.readyCue);
}

// The countdown to burning moves only in frames in which nothing at all is held, and not while
// the level is held (the goal card, the guide): a player reading the guide loses nothing.
float ProductMover::keepWarmStep() const {
    if (IngredientsController::itemIsInHand || levelState.clockIsHeld()) return 0;
    return world().time().deltaTime() * (1.0f / GrillController::grillKeepWarmTimer);
}

// The last stretch before it burns: it smokes (its own look, beforeAfterMat entry 3 where the
// template has one) and a warning stands over the grill for a moment.
void ProductMover::startBurning() {
    isBurning_ = true;
    if (beforeAfterMat.size() > burningLook) showMaterial(burningLook);
    GrillController& g = grill->require<GrillController>();
    g.showCue(g.burningCue);
}

void ProductMover::burn() {
    isBurning_ = false;
    isProcessing = false;
    isProcessed = true;
    isOverburned = true;
    showMaterial(2);
    GrillController& g = grill->require<GrillController>();
    g.playSfx(g.overburnSfx);
    g.isEmpty = false;
    g.isWarm = false;
    g.isOn = true;
    g.isOverburned = true;
    setState(ItemState::OverburnedIngredient);
    target = trashBin;
}

// --- the second drag of a cooked item -------------------------------------------------------------

void ProductMover::manageSecondDrag() {
    if (!pickedUpByPress(ItemState::CookedIngredient)) return;
    target = serverPlate;
    startTask(followInputTimeIndependent(), "followInputTimeIndependent");
}

host::Task ProductMover::followInputTimeIndependent() {
    while (IngredientsController::itemIsInHand || target == serverPlate) {
        followPointerAgain();
        if (pointer_rules::pointerReleased(world())) {
            if (!heldForATap()) dropOn(placeInReach());
            co_return;
        }
        co_await host::nextFrame();
    }
}

void ProductMover::landFromGrill() {
    host::log::debug("Landed on Plate in: " + host::formatFloat(world().time().time()));
    grill->require<GrillController>().markEmpty();
    setState(ItemState::HeldIngredient);
    if (auto* collider = object().get<host::Collider>()) collider->enabled = false;
    if (isBurning_) showMaterial(1);  // saved in time: on the plate it is simply cooked
    isBurning_ = false;
    landOnServingPlate();
}

// --- the discard of a burnt item --------------------------------------------------------------------

void ProductMover::manageDiscard() {
    if (!pickedUpByPress(ItemState::OverburnedIngredient)) return;
    target = trashBin;
    startTask(discardIngredient(), "discardIngredient");
}

host::Task ProductMover::discardIngredient() {
    while (IngredientsController::itemIsInHand || target == trashBin) {
        followPointerAgain();
        const bool withinReach = distanceTo(target) <= minDeliveryDistance;  // inclusive
        // The door shown is the one set here: this runs after the bin's own frame step.
        trashBin->require<TrashBinController>().updateDoorState(withinReach ? 1 : 0);
        if (pointer_rules::pointerReleased(world())) {
            if (!heldForATap()) dropOn(placeInReach());
            co_return;
        }
        co_await host::nextFrame();
    }
}

void ProductMover::throwAway() {
    TrashBinController& bin = trashBin->require<TrashBinController>();
    bin.playSfx(bin.deleteSfx);
    chargeForDiscard();
    GrillController& g = grill->require<GrillController>();
    g.markEmpty();
    g.isOverburned = false;
    world().destroy(object());
}

// Taken in full: the money made may fall below zero. Free while the level is held (the guide):
// whatever burnt then, the player was reading, not playing.
void ProductMover::chargeForDiscard() {
    if (levelState.clockIsHeld()) {
        host::log::debug("Thrown away while the level is held: free");
        return;
    }
    levelState.totalMoneyMade =
        coin_math::saturatingAdd(levelState.totalMoneyMade, -std::int64_t(levelState.globalTrashLoss));
    TextMeshController::show(world(), money3dText, trashBin->position() + host::Vec3{0, 0, -0.8f},
                             "- $" + std::to_string(levelState.globalTrashLoss), object().name() + ".money3dText");
}
