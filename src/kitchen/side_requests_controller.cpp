/*
 * Turns a press on a source into one new drink and then holds the source back for a cool-down. The
 * press check runs each frame; a hit with an empty hand leads to the raw or the ready path. Both
 * clone the template, set up the clone's SideRequestMover, raise the shared hand flag and clear
 * canCreate. From then on the clone looks after itself, while a coroutine sets canCreate again.
 */
#include "kitchen/side_requests_controller.h"

#include "common/level_state.h"
#include "common/pointer_rules.h"
#include "common/tap_hand.h"
#include "common/scene_names.h"
#include "kitchen/ingredients_controller.h"
#include "kitchen/side_request_mover.h"
#include "kitchen/template_pick.h"

void SideRequestsController::describe(host::Fields<SideRequestsController>& f) {
    f.classWideState("canDeliverSideRequest", &canDeliverSideRequest);
    f.field("needsProcess", &SideRequestsController::needsProcess);
    f.field("processorTag", &SideRequestsController::processorTag);
    f.field("beforeAfterMat", &SideRequestsController::beforeAfterMat);
    f.field("sideRequestsArray", &SideRequestsController::sideRequestsArray);
    f.field("sideReqID", &SideRequestsController::sideReqID);
    f.field("delayTime", &SideRequestsController::delayTime);
    f.state("canCreate", &SideRequestsController::canCreate);
    f.field("itemPick", &SideRequestsController::itemPick);
    f.state("hitInfo", &SideRequestsController::hitInfo);
    f.state("ray", &SideRequestsController::ray);
}

void SideRequestsController::onCreate() {
    // Set in code, so the cool-down is based on 1 second whatever the field held before.
    delayTime = 1.0f;
    // The flag belongs to the whole level, so creating a source resets it for all of them.
    canDeliverSideRequest = false;
    // at(0) throws on an empty list: a source that needs processing must have at least one
    // material.
    if (needsProcess) object().require<host::Renderer>().setSharedMaterial(beforeAfterMat.at(0));
}

void SideRequestsController::onUpdate() { managePlayerDrag(); }

// A check of this frame's press, nothing that waits: a plain call, as the ingredient sources do.
void SideRequestsController::managePlayerDrag() {
    // The hand flag is shared with the ingredient sources, so a press on a source while something
    // is held spawns nothing.
    if (pointer_rules::pressBelongsTo(world(), tags::sideRequest, object().name(), ray, hitInfo) &&
        !IngredientsController::itemIsInHand) {
        if (needsProcess)
            createRawSideRequest();
        else
            createSideRequest();
    }
}

host::Object& SideRequestsController::spawnFromTemplate(std::string_view nameSuffix) {
    // A wrong ID or an unset entry throws here, before anything is cloned and before the callers
    // change any flag.
    const host::Object& original = templateNumbered(sideRequestsArray, sideReqID, "sideRequestsArray");
    // Side requests keep their template's scale.
    host::Object& item =
        world().instantiate(original, object().position() + spawnOffset, host::Quat::euler(spawnEuler));
    item.setName(original.name() + std::string(nameSuffix));
    // The area is worked out from the source, not from the clone, which already sits at an offset.
    item.require<SideRequestMover>().takenFrom = tap_hand::areaOf(world(), object());
    return item;
}

void SideRequestsController::createSideRequest() {
    // Drinks never go on the plate, so its full flag does not matter.
    if (!canCreate || levelState.gameIsFinished) return;
    host::Object& item = spawnFromTemplate("");
    auto& mover = item.require<SideRequestMover>();
    mover.setState(ItemState::HeldSideRequest);
    // The raw path leaves this flag alone, because a raw drink has to go through the machine
    // before a customer can get it.
    canDeliverSideRequest = true;
    if (auto* collider = item.get<host::Collider>()) collider->enabled = false;
    mover.sideReqID = sideReqID;
    playSfx(itemPick);
    canCreate = false;
    IngredientsController::itemIsInHand = true;
    startTask(reactivate(), "reactivate");
}

void SideRequestsController::createRawSideRequest() {
    if (!canCreate || levelState.gameIsFinished) return;
    host::Object& item = spawnFromTemplate(IngredientsController::rawSuffix);
    auto& mover = item.require<SideRequestMover>();
    mover.setState(ItemState::RawSideRequest);
    mover.sideReqID = sideReqID;
    mover.needsProcess = true;
    mover.processorTag = processorTag;
    playSfx(itemPick);
    canCreate = false;
    IngredientsController::itemIsInHand = true;
    startTask(reactivate(), "reactivate");
}

host::Task SideRequestsController::reactivate() {
    // levelState.handSeconds decides the real wait from delayTime.
    co_await host::seconds(levelState.handSeconds(delayTime));
    canCreate = true;
}

void SideRequestsController::playSfx(const host::AudioClipRef& _sfx) {
    pointer_rules::playIfIdle(object().require<host::AudioSource>(), _sfx);
}
