// The coffee maker (tag "coffeeMaker", a renderer the tint rule greys, an audio source). It holds
// one side request at a time; the item on it drives the processing and writes these flags, the
// machine shows them on its status light and its pouring effect.
//
//   state                      isEmpty  isOn   light        pouring effect
//   empty                      true     false  statusMat 0  inactive
//   processing                 false    true   statusMat 1  active
//   prepared one waiting       false    false  statusMat 0  inactive
#pragma once

#include <vector>

#include "common/level_state.h"
#include "host/host.h"

class CoffeeMakerController : public host::Behaviour {
public:
    static void describe(host::Fields<CoffeeMakerController>& f);

    static inline float& processTimer = levelState.processTimer;  // processing time, seconds
    bool isOn = false;                        // processing
    bool isEmpty = true;                      // a raw side request is accepted only then
    host::AudioClipRef processSfx;            // played when processing starts
    host::ObjectRef lightGO;                  // the status light (a renderer)
    host::ObjectRef pourGO;                   // the pouring effect
    std::vector<host::MaterialRef> statusMat; // 0 idle, 1 processing
    host::ObjectRef readyCue;                 // badge (CueBadge) shown when a drink is ready; none: no badge

    void onStart() override;
    void onUpdate() override;  // light and pouring effect follow isOn

    void playSfx();
    void showReadyCue();  // over the machine, for a moment

private:
    void show(bool processing);
};
