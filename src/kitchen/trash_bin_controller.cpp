/*
 * Keeps a flag and the lid picture in step with the serving plate's distance from the bin. The
 * plate is looked up once at creation, and the distance is measured only while
 * levelState.canDeliverOrder is set. Callers can also set the lid directly; both ways end in
 * showLid, which alone changes the picture.
 */
#include "kitchen/trash_bin_controller.h"

#include <stdexcept>
#include <string>

#include "common/level_state.h"
#include "common/pointer_rules.h"
#include "common/scene_names.h"

namespace {
// The comparison is strict: a plate at exactly 2.0 is out of reach.
constexpr float kPlateReach = 2.0f;
}

void TrashBinController::describe(host::Fields<TrashBinController>& f) {
    f.field("deleteSfx", &TrashBinController::deleteSfx);
    f.state("deliveryPlate", &TrashBinController::deliveryPlate);
    f.field("state", &TrashBinController::state);
    f.state("isCloseEnoughToTrashbin", &TrashBinController::isCloseEnoughToTrashbin);
    f.state("myDistance", &TrashBinController::myDistance);
}

void TrashBinController::onCreate() {
    // With no plate in the scene the reference stays empty and the distance check returns early.
    host::Object* plate = world().findWithTag(tags::serverPlate);
    deliveryPlate = plate ? plate->ref() : host::ObjectRef();
    isCloseEnoughToTrashbin = false;
    showLid(0);
}

// While the plate rests for 0.25 s after a drop the watch stands still: flag and lid keep
// their last values.
void TrashBinController::onUpdate() {
    if (levelState.canDeliverOrder) checkDistanceToDelivery();
}

void TrashBinController::checkDistanceToDelivery() {
    host::Object* plate = deliveryPlate.getOrNull();
    if (!plate) return;
    myDistance = host::Vec3::distance(object().position(), plate->position());
    isCloseEnoughToTrashbin = myDistance < kPlateReach;
    showLid(isCloseEnoughToTrashbin ? 1 : 0);
}

// Changes the picture but not isCloseEnoughToTrashbin; the next distance check sets the lid from
// the plate again.
void TrashBinController::updateDoorState(std::int32_t _state) { showLid(_state == 1 ? 1 : 0); }

void TrashBinController::playSfx(const host::AudioClipRef& _sfx) {
    pointer_rules::playIfIdle(object().require<host::AudioSource>(), _sfx);
}

void TrashBinController::showLid(std::size_t entry) {
    // An empty list already throws in onCreate, which shows entry 0; a list with one picture
    // throws when the lid first opens.
    if (entry >= state.size())
        throw std::runtime_error("state has no lid picture " + std::to_string(entry) + " (" +
                                 std::to_string(state.size()) + " listed)");
    object().require<host::Renderer>().material().mainTexture = state[entry];
}
