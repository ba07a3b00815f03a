// The card a level opens with: the goal, the time and the pictures of the products customers
// may order (in free play: its own goal and "no time limit"); on a career level that brings
// something for the first time, a line "New: cheese" with the new things' pictures. The level's clock and customers
// wait while it shows; a tap anywhere or `showSeconds` of time close it, and the clock starts
// then. Its texts come from the string table; it logs "Goal card: ..." with what it shows, for
// scripts and tests.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

class GoalCard : public host::Behaviour {
public:
    static void describe(host::Fields<GoalCard>& f);

    host::Ref<host::TextMesh> goalLabel;
    host::Ref<host::TextMesh> timeLabel;
    std::vector<host::Ref<host::Renderer>> productSlots;  // left to right; unused ones are hidden
    std::vector<host::TextureRef> productPictures;        // product number n at entry n - 1
    float showSeconds = 2;
    host::Ref<host::TextMesh> newLabel;               // "New: ..." (may be absent)
    std::vector<host::Ref<host::Renderer>> newSlots;  // the new things' pictures, left to right
    host::ObjectRef menu;                             // the restaurant's menu (RestaurantMenu)

    void onStart() override;

    // The product numbers the level's customers may order: the career level's list, or every
    // product in free play.
    std::vector<int> levelProducts() const;
    bool isShowing() const { return showing_; }

private:
    host::Task show();
    void fillIn();
    // The line and pictures of what the level brings for the first time; "" when nothing.
    std::string fillInNewThings();
    // The shown objects of a row of slots sit centred on the card, as far apart as its first two.
    static void centre(const std::vector<host::Ref<host::Renderer>>& slots, const std::vector<host::Object*>& shown);
    void close();
    bool showing_ = false;
};
