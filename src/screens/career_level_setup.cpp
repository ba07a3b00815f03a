#include "screens/career_level_setup.h"

#include <string>

#include "common/picture_fit.h"
#include "common/settings_keys.h"
#include "common/star_rule.h"
#include "common/text_keys.h"
#include "screens/career_map_manager.h"
#include "screens/heart_beat_animation_effect.h"

void CareerLevelSetup::describe(host::Fields<CareerLevelSetup>& f) {
    f.field("label", &CareerLevelSetup::label);
    f.field("levelID", &CareerLevelSetup::levelID);
    f.field("levelPrize", &CareerLevelSetup::levelPrize);
    f.field("careerGoalBallance", &CareerLevelSetup::careerGoalBallance);
    f.field("careerAvailableTime", &CareerLevelSetup::careerAvailableTime);
    f.field("canUseCandy", &CareerLevelSetup::canUseCandy);
    f.field("availableProducts", &CareerLevelSetup::availableProducts);
    f.field("levelStarsGo", &CareerLevelSetup::levelStarsGo);
    f.field("starMats", &CareerLevelSetup::starMats);
    f.field("lockedMat", &CareerLevelSetup::lockedMat);
    f.field("speedMark", &CareerLevelSetup::speedMark);
    f.field("newMark", &CareerLevelSetup::newMark);
    f.state("levelSavedTime", &CareerLevelSetup::levelSavedTime);
    f.state("timeDifference", &CareerLevelSetup::timeDifference);
}

// Levels 1 to progress + 1 are playable.
bool CareerLevelSetup::isLocked() const { return CareerMapManager::userLevelAdvance < levelID - 1; }

void CareerLevelSetup::onStart() {
    if (isLocked())
        showLocked();
    else
        showUnlocked();
}

void CareerLevelSetup::showLocked() {
    constexpr host::Color halfTransparent{1, 1, 1, 0.5f};
    object().require<host::Collider>().enabled = false;  // taps pass through
    label->text = world().strings().text(text_keys::levelLocked);  // "Locked"; "未解锁" in Chinese
    object().require<host::Renderer>().material().color = halfTransparent;
    levelStarsGo->setSharedMaterial(lockedMat ? lockedMat : starMats.at(0));
    levelStarsGo->material().color = halfTransparent;
    object().require<HeartBeatAnimationEffect>().setEnabled(false);
}

void CareerLevelSetup::showUnlocked() {
    object().require<host::Collider>().enabled = true;
    label->text = std::to_string(levelID);
    object().require<host::Renderer>().material().color = {1, 1, 1, 1};
    // A level never won reads back its full time: no seconds left, no star.
    levelSavedTime = world().settings().getFloat(settings_keys::levelTime(levelID), float(careerAvailableTime));
    timeDifference = float(careerAvailableTime) - levelSavedTime;
    levelStarsGo->setSharedMaterial(starMats.at(std::size_t(starIndexFor(timeDifference))));
    // Only the next level to play is switched on; other buttons keep the pulse they were placed with.
    if (std::int64_t(levelID) == std::int64_t(CareerMapManager::userLevelAdvance) + 1) object().require<HeartBeatAnimationEffect>().setEnabled(true);
    showSpeedMark();  // a locked level shows its lock only, whatever the store holds
}

// The stars are earned as at full speed; the mark says the last win was at a slower game speed,
// in text, so it reads without colour. A win at full speed stores 100 and takes it away. Any
// other stored number (a hand-edited store) shows no mark.
void CareerLevelSetup::showSpeedMark() {
    if (!speedMark) return;
    std::int32_t percent = world().settings().getInt(settings_keys::levelSpeed(levelID), 100);
    bool slower = percent == 75 || percent == 50;
    speedMark->text = slower ? world().strings().text(text_keys::levelSpeedMark, {std::to_string(percent)}) : "";
}

// A locked level shows what it will bring too: a reason to play on.
void CareerLevelSetup::showNewThing(const host::TextureRef& picture) {
    if (!newMark) return;
    newMark->object().setActive(picture != nullptr);
    if (!picture) return;
    picture_fit::show(*newMark, picture, newMark->meshSize);  // the scene's size is the box: the map fills in once
    const host::Color look{1, 1, 1, isLocked() ? 0.5f : 1.0f};
    newMark->material().color = look;
    for (host::Object* part : newMark->object().children())  // its bubble
        if (host::Renderer* r = part->get<host::Renderer>()) r->material().color = look;
}

int CareerLevelSetup::starIndexFor(float secondsLeft) { return star_rule::starsFor(secondsLeft); }
