/*
 * Copies isOn onto the status light and the pouring effect at every update, so code that starts or
 * ends processing only has to write the flag. The sound and the ready badge don't follow the flag:
 * they come only from calls to playSfx and showReadyCue.
 */
#include "kitchen/coffee_maker_controller.h"

#include "common/cues.h"
#include "common/pointer_rules.h"

void CoffeeMakerController::describe(host::Fields<CoffeeMakerController>& f) {
    f.classWide("processTimer", &processTimer);
    f.state("isOn", &CoffeeMakerController::isOn);
    f.state("isEmpty", &CoffeeMakerController::isEmpty);
    f.field("processSfx", &CoffeeMakerController::processSfx);
    f.field("lightGO", &CoffeeMakerController::lightGO);
    f.field("pourGO", &CoffeeMakerController::pourGO);
    f.field("statusMat", &CoffeeMakerController::statusMat);
    f.field("readyCue", &CoffeeMakerController::readyCue);
}

void CoffeeMakerController::onStart() { show(false); }

void CoffeeMakerController::onUpdate() { show(isOn); }

void CoffeeMakerController::show(bool processing) {
    // Needs two entries in statusMat, since at() throws on an index past the end.
    lightGO->require<host::Renderer>().setSharedMaterial(statusMat.at(processing ? 1 : 0));
    pourGO->setActive(processing);
}

void CoffeeMakerController::playSfx() { pointer_rules::playIfIdle(object().require<host::AudioSource>(), processSfx); }

void CoffeeMakerController::showReadyCue() { cues::badge(world(), readyCue, &object(), {-0.55f, 1.25f, -0.3f}); }
