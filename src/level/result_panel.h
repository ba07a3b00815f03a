// What the end panel tells, one line after the other once the level has ended, each with its
// sound: that the goal was reached (it is what ends a won level, often with time to spare), the
// stars earned this time with the seconds that were left and what each star asks for (the
// career's star rule), the money made against the goal (counted up), and the prize. A lost
// level shows how far from the goal the player was instead of stars and prize. Free play shows
// its money only.
// The lines come from the string table; each is logged as "Result: ..." for scripts and tests.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

class ResultPanel : public host::Behaviour {
public:
    static void describe(host::Fields<ResultPanel>& f);

    host::Ref<host::Renderer> starsPicture;
    std::vector<host::TextureRef> starPictures;  // no star, one, two, three stars
    host::Ref<host::TextMesh> moneyLabel;
    host::Ref<host::TextMesh> prizeLabel;
    host::Ref<host::TextMesh> headlineLabel;  // "Goal reached!"
    host::Ref<host::TextMesh> timeLabel;      // the time that was left
    host::Ref<host::TextMesh> starRuleLabel;  // what earns each star
    host::AudioClipRef starSfx;
    host::AudioClipRef tallySfx;
    host::AudioClipRef prizeSfx;
    float stepSeconds = 0.45f;  // between two stars, and between two lines
    float countSeconds = 0.8f;  // the money counting up

    void onEnable() override;

    // What the panel shows for a level that ended like this (worked out, then animated).
    struct Outcome {
        bool career = false;
        bool won = false;
        int stars = 0;
        int money = 0;
        int goal = 0;
        int prize = 0;
        int coins = 0;  // the player's coins after the prize
        double secondsLeft = 0;
    };
    Outcome outcome() const;

private:
    host::Task tell(Outcome o);
    void showStars(int n);
    static void say(const host::Ref<host::TextMesh>& label, const std::string& line);
    void play(const host::AudioClipRef& clip);
    bool told_ = false;
};
