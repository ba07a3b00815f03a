// One level button of the career map: its number or the locked label, its star rating from the
// time of its last win, the pulse on the next level to play, and the level's parameters that
// the map hands over to the level scene when the button is tapped.
#pragma once

#include <vector>

#include "host/host.h"
#include "screens/career_hand_over.h"

// The level's values (levelID, levelPrize, careerGoalBallance, careerAvailableTime,
// canUseCandy, availableProducts) are the hand-over's own struct, so that the map, the
// hand-over and the tools that read the map's table share one list of them.
class CareerLevelSetup : public host::Behaviour, public CareerLevelValues {
public:
    static void describe(host::Fields<CareerLevelSetup>& f);

    // A button that leaves its values out: a five-minute level with candy, a goal of 1500 and a
    // prize of 150.
    CareerLevelSetup()
        : CareerLevelValues{.levelID = 0, .levelPrize = 150, .careerGoalBallance = 1500, .careerAvailableTime = 300,
                            .canUseCandy = true, .availableProducts = {}} {}

    host::Ref<host::TextMesh> label;
    host::Ref<host::Renderer> levelStarsGo;
    std::vector<host::MaterialRef> starMats;  // no star, one, two, three stars
    host::MaterialRef lockedMat;              // the lock shown in the stars' place (may be absent)
    host::Ref<host::TextMesh> speedMark;      // beside the stars: "50%" when last won slower (may be absent)
    host::Ref<host::Renderer> newMark;        // at the top corner: what the level brings first (may be absent)
    float levelSavedTime = 0;
    float timeDifference = 0;

    void onStart() override;
    const CareerLevelValues& level() const { return *this; }

    // The rating material for the seconds left at the last win: 3 above 60, 2 above 30,
    // 1 above 0, else 0.
    static int starIndexFor(float secondsLeft);

    // Shows the picture of what the level brings for the first time at its corner, dimmed like a
    // locked button; none: no mark.
    void showNewThing(const host::TextureRef& picture);

private:
    bool isLocked() const;
    void showLocked();
    void showUnlocked();
    void showSpeedMark();
};
