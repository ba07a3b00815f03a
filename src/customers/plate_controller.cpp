#include "customers/plate_controller.h"

#include "common/coin_math.h"
#include "common/level_state.h"
#include "common/pointer_rules.h"
#include "common/scene_names.h"
#include "common/text_mesh_controller.h"
#include "customers/customer_controller.h"
#include "kitchen/ingredients_controller.h"
#include "kitchen/trash_bin_controller.h"

void PlateController::describe(host::Fields<PlateController>& f) {
    f.classWide("canDeliverOrder", &canDeliverOrder);
    f.field("initialPosition", &PlateController::initialPosition);
    f.field("trashbin", &PlateController::trashbin);
    f.field("trashSfx", &PlateController::trashSfx);
    f.field("money3dText", &PlateController::money3dText);
    f.field("hitInfo", &PlateController::hitInfo);
    f.field("ray", &PlateController::ray);
    f.field("_Pos", &PlateController::_Pos);
}

void PlateController::onCreate() {
    canDeliverOrder = true;
    initialPosition = object().position();
    host::Object* bin = world().findWithTag(tags::trashbin);
    trashbin = bin ? bin->ref() : host::ObjectRef();
}

void PlateController::onUpdate() { manageDeliveryDrag(); }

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
        _Pos = pointer_rules::followPointer(world());
        object().setPosition(_Pos);
        setAlpha(0.5f);
        if (pointer_rules::pointerReleased(world())) {
            std::vector<host::Object*> customers = world().findAllWithTag(tags::customer);
            if (customers.empty()) {
                resetPosition(/*mayTrash=*/true);
                co_return;
            }
            CustomerController* target =
                CustomerController::lastCloseCustomer(customers, &CustomerController::isCloseEnoughToDelivery);
            if (target) {
                auto& items = levelState.deliveryQueueItemsContent;
                for (std::size_t j = 0; j < items.size(); ++j)
                    host::log::debug("Delivery Items ID " + std::to_string(j) + " = " + std::to_string(items[j]));
                target->receiveOrder(items);
                emptyDeliveryQueue(world());
            }
            // A plate a customer took is never charged; otherwise the trash bin gets its say.
            resetPosition(/*mayTrash=*/!target);
        }
        co_await host::nextFrame();
    }
}

void PlateController::emptyDeliveryQueue(host::World& world) {
    levelState.deliveryQueueItems = 0;
    levelState.deliveryQueueIsFull = false;
    levelState.deliveryQueueItemsContent.clear();
    for (host::Object* item : world.findAllWithTag(tags::deliveryQueueItem)) world.destroy(*item);
}

void PlateController::resetPosition(bool mayTrash) {
    host::Object* bin = trashbin.getOrNull();
    auto* binController = bin ? bin->get<TrashBinController>() : nullptr;
    if (mayTrash && binController && binController->isCloseEnoughToTrashbin) {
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
    co_await host::seconds(0.25);
    canDeliverOrder = true;
}

void PlateController::playSfx(const host::AudioClipRef& _sfx) {
    pointer_rules::playIfIdle(object().require<host::AudioSource>(), _sfx);
}

void PlateController::setAlpha(float alpha) { object().require<host::Renderer>().material().color.a = alpha; }
