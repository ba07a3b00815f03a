// An ingredient source in the kitchen (tag "ingredient", a collider, an audio source). A press on
// it spawns one item of its ingredient just in front of it, which then follows the finger
// (ProductMover). A source whose `needsProcess` is set spawns raw items for the grill; the others
// spawn ready items that go straight onto the serving plate.
//
// The class-wide hand flag `itemIsInHand` lets only one thing be held in the whole level: every
// spawn and pick-up sets it, and the sources clear it in each frame in which the pointer is
// released (so a level without ingredient sources never clears it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/level_state.h"
#include "host/host.h"

class IngredientsController : public host::Behaviour {
public:
    static void describe(host::Fields<IngredientsController>& f);

    std::vector<host::ObjectRef> ingredientsArray;  // templates; entry factoryID - 1 is cloned
    int factoryID = 0;                              // the ingredient ID, counted from 1
    bool needsProcess = false;                      // true: spawns raw items
    std::string processorTag;                       // handed to raw items
    float delayTime = 1.0f;                         // cool-down after each spawn, seconds
    bool canCreate = true;                          // false while cooling down
    static inline bool& itemIsInHand = levelState.itemIsInHand;  // something is held somewhere in the level
    host::AudioClipRef itemPick;                    // played on each spawn
    host::AudioClipRef plateFullSfx;                // a press while the plate holds all it can
    host::RaycastHit hitInfo;                       // the last press
    host::Ray ray;

    void onCreate() override;
    void onUpdate() override;  // press handling, then the hand flag's release

    void managePlayerDrag();
    void createIngredient();
    void createRawIngredient();
    // The plate is full: the press is answered with a shake of the plate and a sound.
    void answerPlateFull();
    host::Task reactivate();
    void playSfx(const host::AudioClipRef& _sfx);

    // Where every spawned ingredient item starts, and how it lies and how big it is.
    static constexpr host::Vec3 spawnOffset{0, 0, -1};
    static constexpr host::Vec3 spawnEuler{90, 180, 0};
    static constexpr host::Vec3 spawnScale{0.17f, 0.01f, 0.135f};

    // What a raw item's name adds to its template's: a press test by the template's name (the
    // sources' own, or the second drag's) then never picks it up.
    static constexpr std::string_view rawSuffix = "-RAW";

private:
    // A clone of the template numbered factoryID, named after it plus `nameSuffix`.
    host::Object& spawnFromTemplate(std::string_view nameSuffix);
};
