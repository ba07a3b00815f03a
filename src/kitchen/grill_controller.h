// The grill (tag "grill", a renderer the tint rule greys, an audio source). It holds one item at
// a time. The item on it drives the cooking and writes these flags; the grill only shows them on
// its status light and plays its sounds.
//
//   state               isEmpty  isOn   isWarm  isOverburned  light
//   empty               true     false  false   false         statusMat 0
//   frying              false    true   false   false         statusMat 0
//   cooked item waiting false    true   true    false         statusMat 1
//   burnt item          false    true   false   true          statusMat 2
//
// Round the item a ring of marks shows how far it has come: while it cooks the ring fills
// clockwise from the top; once cooked it is full and empties as the time before burning runs
// out. Its length tells it, whatever the colours look like (they differ too: cooking, warm).
#pragma once

#include <vector>

#include "common/level_state.h"
#include "host/host.h"

class GrillController : public host::Behaviour {
public:
    static void describe(host::Fields<GrillController>& f);

    static inline float& grillTimer = levelState.grillTimer;  // cooking time, seconds
    static inline float& grillKeepWarmTimer = levelState.grillKeepWarmTimer;  // time a cooked item waits before it burns
    bool isOn = false;          // from the start of cooking until the grill is emptied
    bool isEmpty = true;        // a raw item is accepted only then
    bool isWarm = false;        // a cooked item waits
    bool isOverburned = false;  // a burnt item lies on the grill
    host::AudioClipRef frySfx;
    host::AudioClipRef readySfx;
    host::AudioClipRef overburnSfx;
    host::AudioClipRef notYetSfx;  // a press on an item that cannot be taken yet
    host::ObjectRef lightGO;                  // the status light (a renderer)
    std::vector<host::MaterialRef> statusMat; // 0 idle or frying, 1 cooked waiting, 2 burnt
    host::ObjectRef ringMark;   // template of one mark of the progress ring (none: no ring)
    int ringMarks = 16;
    float ringRadius = 0.7f;    // round the item's spot
    // Badges (CueBadge templates) over the item's spot: what readySfx says, and a warning while
    // a cooked item is about to burn. None set: no badge.
    host::ObjectRef readyCue;
    host::ObjectRef burningCue;

    void onStart() override;
    void onUpdate() override;  // the status light and the ring

    void playSfx(const host::AudioClipRef& _sfx);
    // Plays at once, over the frying: an answer to a press must be heard when it is given.
    void playCue(const host::AudioClipRef& sfx);
    // Shows a badge over the item's spot for a moment.
    void showCue(const host::ObjectRef& badgeTemplate);

    // The item on it has left (a cooked one for the plate, a burnt one for the bin): empty, cold
    // and off. The burnt flag is the discard's to clear.
    void markEmpty();

    // The ring's share lit now, 0 to 1: the cooking done, then the keep-warm time left.
    float ringShare() const;

private:
    void showLight(std::size_t entry);
    void buildRing();
    void showRing();
    std::vector<host::ObjectRef> ring_;
    struct ShownRing {
        int lit = -1;  // none yet: the first frame sets every mark
        bool warm = false;
    };
    ShownRing shownRing_;
};
