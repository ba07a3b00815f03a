// The career map (scene "LevelSelection"): the level buttons on three pages side by side on one
// carrier and two arrows that slide it by a page; its BackButton (back_button.h) leads back. A
// tapped level writes its parameters into the settings and starts the level scene.
#pragma once

#include <vector>

#include "host/host.h"
#include "screens/career_hand_over.h"
#include "screens/screen_taps.h"

class CareerLevelSetup;

class CareerMapManager : public TapScreen {
public:
    static void describe(host::Fields<CareerMapManager>& f);
    // Taps are held off by the slides and the level choice, not by the press animation.
    CareerMapManager() { animationHoldsTaps = false; }

    int currentHolderIndex = 1;  // page in view, from 1
    int totalButtonHolders = 3;
    host::ObjectRef masterHolder;  // carrier of all pages; only its world x is driven
    float masterHolderX = 0;       // where the carrier rests
    float transitionAmount = 20;   // width of one page in world units
    // The stored career progress, read on creation; every level button reads it.
    static inline int userLevelAdvance = 0;
    host::AudioClipRef menuTap;
    host::ObjectRef menu;  // the restaurant's menu (RestaurantMenu): what each level brings first

    void onCreate() override;
    void onStart() override;
    void onDisable() override;

    host::Task tapManager() override;
    // Slides the carrier by amount * dir world units to the left.
    host::Task startHolderTransition(int dir, float speed, float amount);

private:
    // Each level button shows what its level brings for the first time.
    void showWhatIsNew();
    // The values of every level button on the map.
    std::vector<CareerLevelValues> levels() const;
    // Hands the chosen level over to the level scene through the settings.
    void storeLevelChoice(const CareerLevelSetup& level);
    // One page on (dir 1) or back (dir -1), unless the carrier is already at that end.
    void turnPage(host::Object& arrow, int dir);
};
