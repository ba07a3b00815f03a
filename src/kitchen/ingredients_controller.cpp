/*
 * Turns a press on an ingredient source into a new item and then limits how soon the next one can
 * come. Each frame the press is tested first, and needsProcess picks the ready or the raw spawn.
 * Both clone a template, fill in its ProductMover and start the cool-down task. Two gates apply:
 * canCreate belongs to one source, while itemIsInHand is shared by the whole level.
 */
#include "kitchen/ingredients_controller.h"

#include "common/cues.h"
#include "common/level_state.h"
#include "common/pointer_rules.h"
#include "common/scene_names.h"
#include "common/tap_hand.h"
#include "kitchen/product_mover.h"
#include "kitchen/template_pick.h"

void IngredientsController::describe(host::Fields<IngredientsController>& f) {
    f.field("ingredientsArray", &IngredientsController::ingredientsArray);
    f.field("factoryID", &IngredientsController::factoryID);
    f.field("needsProcess", &IngredientsController::needsProcess);
    f.field("processorTag", &IngredientsController::processorTag);
    f.field("delayTime", &IngredientsController::delayTime);
    f.state("canCreate", &IngredientsController::canCreate);
    f.classWideState("itemIsInHand", &itemIsInHand);
    f.field("itemPick", &IngredientsController::itemPick);
    f.field("plateFullSfx", &IngredientsController::plateFullSfx);
    f.state("hitInfo", &IngredientsController::hitInfo);
    f.state("ray", &IngredientsController::ray);
}

void IngredientsController::onCreate() {
    delayTime = 1.0f;
    // The flag lives in levelState, so creating any one source empties the hand for all of them.
    itemIsInHand = false;
}

void IngredientsController::onUpdate() {
    managePlayerDrag();
    // Every source clears the flag, so whichever runs first in the release frame does it; a thing
    // held by taps keeps the hand full until it is placed.
    if (pointer_rules::pointerReleased(world()) && !tap_hand::holdsAnything()) itemIsInHand = false;
}

void IngredientsController::managePlayerDrag() {
    if (!pointer_rules::pressBelongsTo(world(), tags::ingredient, object().name(), ray, hitInfo)) return;
    // With something in hand the press is dropped silently, without even the plate-full answer.
    if (itemIsInHand) return;
    if (needsProcess)
        createRawIngredient();
    else
        createIngredient();
}

host::Object& IngredientsController::spawnFromTemplate(std::string_view nameSuffix) {
    const host::Object& original = templateNumbered(ingredientsArray, factoryID, "ingredientsArray");
    host::Object& item =
        world().instantiate(original, object().position() + spawnOffset, host::Quat::euler(spawnEuler));
    // ProductMover::finishCooking cuts the suffix off by its length: "Bun" spawns as "Bun-RAW" and
    // loses four characters once cooked.
    item.setName(original.name() + std::string(nameSuffix));
    item.require<ProductMover>().takenFrom = tap_hand::areaOf(world(), object());
    return item;
}

void IngredientsController::createIngredient() {
    // Answered only when the full plate is the sole obstacle; canCreate stays true, so the next
    // press is answered again.
    if (canCreate && !levelState.gameIsFinished && levelState.deliveryQueueIsFull) answerPlateFull();
    if (!canCreate || levelState.gameIsFinished || levelState.deliveryQueueIsFull) return;
    canCreate = false;
    itemIsInHand = true;
    host::Object& item = spawnFromTemplate("");
    auto& mover = item.require<ProductMover>();
    mover.setState(ItemState::HeldIngredient);
    // A ready item is never pressed again; raycasts must pass through it to what lies behind.
    if (auto* collider = item.get<host::Collider>()) collider->enabled = false;
    mover.factoryID = factoryID;
    // Must be set before the item's onStart, which picks its target from it: the plate when false,
    // the grill when true.
    mover.needsProcess = false;
    item.setLocalScale(spawnScale);
    playSfx(itemPick);
    startTask(reactivate(), "reactivate");
}

void IngredientsController::createRawIngredient() {
    // The plate's full flag does not matter here: a raw item goes to the grill first.
    if (!canCreate || levelState.gameIsFinished) return;
    canCreate = false;
    itemIsInHand = true;
    host::Object& item = spawnFromTemplate(rawSuffix);
    auto& mover = item.require<ProductMover>();
    // The state steers ProductMover::dropOn: a raw item is tested against the grill, a held one
    // against the plate.
    mover.setState(ItemState::RawIngredient);
    mover.factoryID = factoryID;
    mover.needsProcess = true;
    mover.processorTag = processorTag;
    item.setLocalScale(spawnScale);
    playSfx(itemPick);
    startTask(reactivate(), "reactivate");
}

void IngredientsController::answerPlateFull() {
    host::log::debug("The plate is full");
    // Without a plate in the scene only the shake is skipped; the sound still plays.
    if (host::Object* plate = world().findWithTag(tags::serverPlate)) startTask(cues::shake(world(), plate->ref()), "shake");
    if (!plateFullSfx) return;
    auto& source = object().require<host::AudioSource>();
    source.clip = plateFullSfx;
    source.play();
}

// Nothing else in this class sets canCreate back to true, so a spawn that did not start this task
// would block its source for good.
host::Task IngredientsController::reactivate() {
    co_await host::seconds(levelState.handSeconds(delayTime));
    canCreate = true;
}

void IngredientsController::playSfx(const host::AudioClipRef& _sfx) {
    pointer_rules::playIfIdle(object().require<host::AudioSource>(), _sfx);
}
