#include "common/settings_panel.h"

#include <optional>
#include <string>

#include "common/player_preferences.h"
#include "common/pointer_rules.h"
#include "common/scene_names.h"

void SettingsPanel::describe(host::Fields<SettingsPanel>& f) {
    f.field("panel", &SettingsPanel::panel);
    f.field("tapSfx", &SettingsPanel::tapSfx);
    f.field("musicFace", &SettingsPanel::musicFace);
    f.field("soundFace", &SettingsPanel::soundFace);
    f.field("musicIcons", &SettingsPanel::musicIcons);
    f.field("soundIcons", &SettingsPanel::soundIcons);
}

void SettingsPanel::onCreate() { panel->setActive(false); }

// Written while hidden too, once the screen has applied the stored language (in its creation
// step), so every text of the scene reads in that language.
void SettingsPanel::onStart() { showChoices(); }

bool SettingsPanel::isOpen() const { return panel && panel->activeSelf(); }

bool SettingsPanel::anyOpen(host::World& world) {
    for (host::Object* o : world.allObjects())
        if (auto* p = o->get<SettingsPanel>(); p && p->isOpen()) return true;
    return false;
}

void SettingsPanel::onUpdate() {
    if (std::optional<host::Vec2> at = pointer_rules::pressed(world().input(), pointer_rules::Phase::Ended)) {
        host::Ray ray;
        host::RaycastHit hit;
        host::Object* tapped = pointer_rules::hitAt(world(), *at, ray, hit);
        takeTap(tapped ? tapped->name() : std::string());
    }
    // The key goes up once: the pause manager, which toggles on it, leaves it to an open panel.
    if (isOpen() && world().input().getKeyUp(host::Key::Escape)) pending_ = Change::Close;
}

void SettingsPanel::onLateUpdate() {
    if (pending_ == Change::Open) panel->setActive(true);
    if (pending_ == Change::Close) panel->setActive(false);
    pending_ = Change::None;
}

void SettingsPanel::takeTap(const std::string& name) {
    if (!isOpen()) {
        if (name == names::settingsBtn) {
            showChoices();  // a choice may have been stored elsewhere since (a key read by a test, a script)
            pending_ = Change::Open;
            playTap();
        }
        return;
    }
    // Beside the panel: its shield, or the bars beside the picture on a screen of another shape.
    if (name.empty() || name == names::settingsClose || name == names::inputShield) {
        pending_ = Change::Close;
        playTap();
        return;
    }
    if (name == names::musicBtn)
        player_preferences::nextMusicVolume(world());
    else if (name == names::soundBtn)
        player_preferences::nextSoundVolume(world());
    else if (name == names::languageBtn)
        player_preferences::nextLanguage(world());  // keyed texts follow by themselves
    else if (!player_preferences::stepPlayChoice(world(), name))
        return;  // the panel's backdrop: a tap between the buttons does nothing
    showChoices();
    playTap();  // after the change, so it sounds at the new volume
}

void SettingsPanel::playTap() {
    if (auto* source = object().get<host::AudioSource>()) pointer_rules::playIfIdle(*source, tapSfx);
}

void SettingsPanel::showChoices() {
    auto label = [&](const std::string& button, const std::string& text) {
        host::Object* b = panel->findDescendant(button);
        host::Object* l = b ? b->findChild("Label") : nullptr;
        if (auto* mesh = l ? l->get<host::TextMesh>() : nullptr) mesh->text = text;
    };
    label(names::musicBtn, player_preferences::musicLabel(world()));
    label(names::soundBtn, player_preferences::soundLabel(world()));
    label(names::inputBtn, player_preferences::inputLabel(world()));
    label(names::speedBtn, player_preferences::speedLabel(world()));
    label(names::motionBtn, player_preferences::motionLabel(world()));
    player_preferences::showVolumeIcon(musicFace.getOrNull(), musicIcons, player_preferences::musicPercent(world()));
    player_preferences::showVolumeIcon(soundFace.getOrNull(), soundIcons, player_preferences::soundPercent(world()));
}
