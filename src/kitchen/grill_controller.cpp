#include "kitchen/grill_controller.h"

#include "common/pointer_rules.h"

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
}

void GrillController::onStart() { showLight(0); }

// Frying shows the idle light: only a waiting or a burnt item changes it.
void GrillController::onUpdate() {
    if (isWarm)
        showLight(1);
    else if (isOverburned)
        showLight(2);
    else
        showLight(0);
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

void GrillController::markEmpty() {
    isEmpty = true;
    isWarm = false;
    isOn = false;
}
