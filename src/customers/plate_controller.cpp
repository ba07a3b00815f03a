#include "customers/plate_controller.h"

#include <optional>

#include "common/coin_math.h"
#include "common/level_state.h"
#include "common/pointer_rules.h"
#include "common/scene_names.h"
#include "common/tap_hand.h"
#include "common/text_mesh_controller.h"
#include "customers/customer_controller.h"
#include "kitchen/ingredients_controller.h"
#include "kitchen/trash_bin_controller.h"

void PlateController::describe(host::Fields<PlateController>& f) {
    f.classWideState("canDeliverOrder", &canDeliverOrder);
    f.state("initialPosition", &PlateController::initialPosition);
    f.state("trashbin", &PlateController::trashbin);
    f.field("trashSfx", &PlateController::trashSfx);
    f.field("money3dText", &PlateController::money3dText);
    f.state("hitInfo", &PlateController::hitInfo);
    f.state("ray", &PlateController::ray);
    f.state("_Pos", &PlateController::_Pos);
}

void PlateController::onCreate() {
    canDeliverOrder = true;
    initialPosition = object().position();
    restArea = tap_hand::areaOf(world(), object());
    host::Object* bin = world().findWithTag(tags::trashbin);
    trashbin = bin ? bin->ref() : host::ObjectRef();
}

void PlateController::onUpdate() {
    if (tap_hand::holds(object())) {
        if (std::optional<tap_hand::Place> place = tap_hand::placingTap(world(), object())) dropOn(*place);
        return;
    }
    manageDeliveryDrag();
}

void PlateController::manageDeliveryDrag() {
    if (!pointer_rules::pressBelongsTo(world(), tags::serverPlate, object().name(), ray, hitInfo)) return;
    if (IngredientsController::itemIsInHand) return;
    startTask(createDeliveryPackage(), "createDeliveryPackage");
}

// On touch input every frame of a moving finger starts another drag; they all move the plate to
// the same place, and at the release the first one to see it delivers and resets, which ends
// the others at their next check.
host::Task PlateController::createDeliveryPackage() {
    for (;;) {
        if (!canDeliverOrder || levelState.deliveryQueueItems <= 0) co_return;  // an empty plate stays
        if (tap_hand::holds(object())) co_return;  // another of these tasks saw the release
        if (tap_hand::dragsFollow()) {
            _Pos = pointer_rules::followPointer(world());
            object().setPosition(_Pos);
        }
        setAlpha(0.5f);
        if (pointer_rules::pointerReleased(world())) {
            if (tap_hand::releaseHolds(world(), restArea))
                tap_hand::hold(object(), restArea.holdSpot());
            else
                dropOn(placeInReach());
            co_return;
        }
        co_await host::nextFrame();
    }
}

// A dragged plate reaches the last customer found close to it (late in the last frame), else
// the trash bin when that found it close.
tap_hand::Place PlateController::placeInReach() const {
    using tap_hand::PlaceKind;
    const std::vector<host::Object*> customers = world().findAllWithTag(tags::customer);
    if (auto* c = CustomerController::lastCloseCustomer(customers, &CustomerController::isCloseEnoughToDelivery))
        return {PlaceKind::Customer, &c->object()};
    host::Object* bin = trashbin.getOrNull();
    auto* binController = bin ? bin->get<TrashBinController>() : nullptr;
    if (binController && binController->isCloseEnoughToTrashbin) return {PlaceKind::TrashBin, bin};
    return {};
}

// The one decision for the plate, however it came: a customer takes the order, the trash bin
// the stack at its cost; anywhere else the plate goes back with its load.
void PlateController::dropOn(const tap_hand::Place& place) {
    using tap_hand::PlaceKind;
    auto* customer = place.kind == PlaceKind::Customer && place.object ? place.object->get<CustomerController>() : nullptr;
    if (customer) {
        auto& items = levelState.deliveryQueueItemsContent;
        for (std::size_t j = 0; j < items.size(); ++j)
            host::log::debug("Delivery Items ID " + std::to_string(j) + " = " + std::to_string(items[j]));
        customer->receiveOrder(items);
        emptyDeliveryQueue(world());
    }
    resetPosition(/*intoTrash=*/!customer && place.kind == PlaceKind::TrashBin);
}

void PlateController::emptyDeliveryQueue(host::World& world) {
    levelState.deliveryQueueItems = 0;
    levelState.deliveryQueueIsFull = false;
    levelState.deliveryQueueItemsContent.clear();
    for (host::Object* item : world.findAllWithTag(tags::deliveryQueueItem)) world.destroy(*item);
}

void PlateController::resetPosition(bool intoTrash) {
    host::Object* bin = trashbin.getOrNull();
    if (intoTrash && bin) {
        playSfx(trashSfx);
        levelState.totalMoneyMade =  // may go below 0
            coin_math::saturatingAdd(levelState.totalMoneyMade, -std::int64_t(levelState.globalTrashLoss));
        TextMeshController::show(world(), money3dText, bin->position() + host::Vec3{0, 0, -0.8f},
                                 "- $" + std::to_string(levelState.globalTrashLoss),
                                 object().name() + ".money3dText");
        emptyDeliveryQueue(world());
    }
    host::log::debug("Back to where we belong");
    object().setPosition(initialPosition);
    setAlpha(1.0f);
    canDeliverOrder = false;
    startTask(reactivate(), "reactivate");
}

host::Task PlateController::reactivate() {
    co_await host::seconds(levelState.handSeconds(0.25));
    canDeliverOrder = true;
}

void PlateController::playSfx(const host::AudioClipRef& _sfx) {
    pointer_rules::playIfIdle(object().require<host::AudioSource>(), _sfx);
}

void PlateController::setAlpha(float alpha) { object().require<host::Renderer>().material().color.a = alpha; }
