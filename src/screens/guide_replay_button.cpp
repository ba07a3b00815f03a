/*
 * Polls for a tap on its own object and, on one, resets the stored guide flag and the seen hints,
 * then redraws the label from the store.
 */
#include "screens/guide_replay_button.h"

#include "common/hints_seen.h"
#include "common/settings_keys.h"
#include "common/text_keys.h"
#include "screens/screen_taps.h"

void GuideReplayButton::describe(host::Fields<GuideReplayButton>& f) {
    f.field("label", &GuideReplayButton::label);
    f.field("tapSfx", &GuideReplayButton::tapSfx);
}

void GuideReplayButton::onStart() { showState(); }

void GuideReplayButton::onUpdate() {
    host::Ray ray;
    host::RaycastHit hit;
    if (screen_taps::tappedObject(world(), ray, hit) != &object()) return;
    world().settings().setInt(settings_keys::GuideSeen, 0);
    hints_seen::forgetAll(world().settings());
    // Sound is optional: without a source or clip the reset above still counts.
    if (auto* source = object().get<host::AudioSource>(); source && tapSfx) screen_taps::playSfx(*source, tapSfx);
    host::log::debug("Guide: shown again next time");
    showState();
}

// The label says so while the guide is due; otherwise it keeps the scene's text.
void GuideReplayButton::showState() {
    // A missing key reads as 0, so a fresh store counts as due; only a stored 1 leaves the label
    // alone.
    if (label && world().settings().getInt(settings_keys::GuideSeen, 0) != 1) label->text = world().strings().text(text_keys::guideArmed);
}
