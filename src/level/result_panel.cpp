/*
 * Shows the result of a finished level as a timed sequence. Enabling the panel blanks its labels,
 * has outcome() gather the figures from the controller's static members, the settings and the
 * tagged controller object, and hands them to the tell() task. That task works on its own copy of
 * the Outcome, so money or settings that change later do not alter the lines still to come.
 * Labels, picture and sounds are checked before use, so a panel lacking some of them still runs
 * through the same steps.
 */
#include "level/result_panel.h"

#include <algorithm>

#include "common/clock_text.h"
#include "common/scene_names.h"
#include "common/settings_keys.h"
#include "common/star_rule.h"
#include "common/text_keys.h"
#include "level/main_game_controller.h"

void ResultPanel::describe(host::Fields<ResultPanel>& f) {
    f.field("starsPicture", &ResultPanel::starsPicture);
    f.field("starPictures", &ResultPanel::starPictures);
    f.field("moneyLabel", &ResultPanel::moneyLabel);
    f.field("prizeLabel", &ResultPanel::prizeLabel);
    f.field("headlineLabel", &ResultPanel::headlineLabel);
    f.field("timeLabel", &ResultPanel::timeLabel);
    f.field("starRuleLabel", &ResultPanel::starRuleLabel);
    f.field("starSfx", &ResultPanel::starSfx);
    f.field("tallySfx", &ResultPanel::tallySfx);
    f.field("prizeSfx", &ResultPanel::prizeSfx);
    f.field("stepSeconds", &ResultPanel::stepSeconds);
    f.field("countSeconds", &ResultPanel::countSeconds);
}

namespace {
std::string line(host::World& world, std::string_view key, int a, int b) {
    return world.strings().text(key, {std::to_string(a), std::to_string(b)});
}
}  // namespace

// The panel is switched on by the level controller as the level ends, after a win has paid.
void ResultPanel::onEnable() {
    // The flag is set once and not cleared, so enabling the panel again does not start a second
    // task writing to the same labels.
    if (told_) return;
    told_ = true;
    showStars(0);
    for (auto* label : {&moneyLabel, &prizeLabel, &headlineLabel, &timeLabel, &starRuleLabel}) say(*label, "");
    startTask(tell(outcome()), "resultPanel");
}

ResultPanel::Outcome ResultPanel::outcome() const {
    Outcome o;
    auto& settings = world().settings();
    o.career = MainGameController::gameMode == settings_keys::Career;
    o.money = MainGameController::totalMoneyMade;
    o.goal = MainGameController::requiredBalance;
    o.won = o.money >= o.goal;
    o.coins = settings.getInt(settings_keys::PlayerMoney, 0);
    // In free play or after a loss, prize, stars and secondsLeft keep their zeros; tell() does not
    // read them in those cases.
    if (!o.career || !o.won) return o;
    o.prize = settings.getInt(settings_keys::CareerPrize, 0);
    // Without a tagged controller object the win is still told, with zero stars and zero seconds
    // left.
    if (host::Object* level = world().findWithTag(tags::gameController)) {
        const auto& controller = level->require<MainGameController>();
        // With 120 seconds available and 95.5 on the clock, 24.5 are left, and the star rule
        // judges that number.
        o.secondsLeft = double(controller.availableTime) - controller.clockSeconds();
        o.stars = star_rule::starsFor(float(o.secondsLeft));
    }
    return o;
}

host::Task ResultPanel::tell(Outcome o) {
    const host::Strings& strings = world().strings();
    if (o.career && o.won) {
        say(headlineLabel, strings.text(text_keys::resultGoalReached));
        const std::string timeLine = strings.text(text_keys::resultTimeLeft, {clock_text::of(o.secondsLeft)});
        host::log::debug("Result: " + timeLine);
        say(timeLabel, timeLine);
        say(starRuleLabel, strings.text(text_keys::resultStarRule, {std::to_string(star_rule::threeStarsAbove),
                                                                     std::to_string(star_rule::twoStarsAbove)}));
        host::log::debug("Result: " + std::to_string(o.stars) + " stars");
        // Two stars mean wait, picture 1, wait, picture 2; with none the loop does not run and the
        // picture stays hidden.
        for (int s = 1; s <= o.stars; ++s) {
            co_await host::seconds(stepSeconds);
            showStars(s);
            play(starSfx);
        }
    }
    co_await host::seconds(stepSeconds);
    host::log::debug("Result: " + line(world(), text_keys::resultMoney, o.money, o.goal));
    // Counts by elapsed time, not by frames, so the length is about the same at any frame rate:
    // with 500 money and 0.8 seconds, t = 0.4 shows about 250. A countSeconds of zero skips the
    // loop and with it the division.
    for (float t = 0; t < countSeconds; t += world().time().deltaTime()) {
        if (moneyLabel) moneyLabel->text = line(world(), text_keys::resultMoney, int(float(o.money) * t / countSeconds), o.goal);
        // Asked for every frame, but play() ignores requests while its source is busy, so the
        // sound repeats instead of restarting each frame.
        play(tallySfx);
        co_await host::nextFrame();
    }
    // The loop ends before showing the full sum, so the exact amount is written here.
    if (moneyLabel) moneyLabel->text = line(world(), text_keys::resultMoney, o.money, o.goal);
    if (!o.career) co_return;

    co_await host::seconds(stepSeconds);
    // A loss at 380 of 500 shows 120. The trailing 0 only fills the second number that line()
    // requires.
    const std::string last = o.won ? line(world(), text_keys::resultPrize, o.prize, 0)
                                   : line(world(), text_keys::resultShort, std::max(0, o.goal - o.money), 0);
    host::log::debug("Result: " + last);
    say(prizeLabel, last);
    if (o.won) play(prizeSfx);
}

void ResultPanel::showStars(int n) {
    if (!starsPicture) return;
    starsPicture->object().setActive(n > 0);
    // The list is indexed by star count, so three stars need four entries; with a shorter list the
    // previous picture stays.
    if (n > 0 && std::size_t(n) < starPictures.size()) starsPicture->material().mainTexture = starPictures[std::size_t(n)];
}

// Its own source: the level controller's plays the win and lose sounds meanwhile.
void ResultPanel::play(const host::AudioClipRef& clip) {
    auto* source = object().get<host::AudioSource>();
    // A sound requested while another is playing is dropped, not queued.
    if (!source || !clip || source->isPlaying()) return;
    source->clip = clip;
    source->play();
}

void ResultPanel::say(const host::Ref<host::TextMesh>& label, const std::string& line) {
    if (label) label->text = line;
}
