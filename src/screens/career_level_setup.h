// One level button of the career map: its number or the locked label, its star rating from the
// time of its last win, the pulse on the next level to play, and the level's parameters that
// the map hands over to the level scene when the button is tapped.
#pragma once

#include <vector>

#include "host/host.h"

class CareerLevelSetup : public host::Behaviour {
public:
    static void describe(host::Fields<CareerLevelSetup>& f);

    host::Ref<host::TextMesh> label;
    int levelID = 0;  // from 1
    int levelPrize = 150;
    int careerGoalBallance = 1500;
    int careerAvailableTime = 300;  // seconds
    bool canUseCandy = true;
    std::vector<int> availableProducts;  // product numbers from 1
    host::Ref<host::Renderer> levelStarsGo;
    std::vector<host::MaterialRef> starMats;  // no star, one, two, three stars
    host::MaterialRef lockedMat;              // the lock shown in the stars' place (may be absent)
    float levelSavedTime = 0;
    float timeDifference = 0;

    void onStart() override;

    // The rating material for the seconds left at the last win: 3 above 60, 2 above 30,
    // 1 above 0, else 0.
    static int starIndexFor(float secondsLeft);

private:
    void showLocked();
    void showUnlocked();
};
