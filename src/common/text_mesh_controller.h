// A floating 3D text (the money amounts of the level): it grows and rises by fixed amounts per
// frame until its local x scale reaches 2, then rises slowly for 2 s of game time and removes
// itself. With calmer motion it stands where it was put, at its full size at once, for the same
// 2 s, fading out over the last half second. The creator clones a template and sets `myText`
// before the clone's first frame.
#pragma once

#include <cstdint>
#include <string>

#include "host/host.h"

class TextMeshController : public host::Behaviour {
public:
    static void describe(host::Fields<TextMeshController>& f);

    host::Vec3 startingSize;  // local scale before the first frame
    std::string myText;       // set by the creator

    void onStart() override;  // takes startingSize, starts scaleUp
    host::Task scaleUp();

    static constexpr float holdSeconds = 2.0f;
    static constexpr float fadeSeconds = 0.5f;  // calmer motion's fade at the end of the hold

    // A money amount as the level shows it: "+ $118", "- $15".
    static std::string moneyText(std::int64_t amount);

    // Clones a floating-text template at a position, unrotated, showing `text`. A missing
    // template, or one without its controller, is an error in the log naming `owner` (who wanted
    // the text), and nothing else stays on screen.
    static void show(host::World& world, const host::ObjectRef& floatingText, host::Vec3 position,
                     const std::string& text, std::string_view owner = "the floating-text template");

private:
    void growAtOnce();
    void fadeFor(float secondsLeft);
    float baseAlpha_ = -1;  // the template's opacity, taken at the first fade step
};
