#include "level/result_panel.h"

#include <algorithm>

#include "common/scene_names.h"
#include "common/settings_keys.h"
#include "common/star_rule.h"
#include "level/goal_card.h"
#include "level/main_game_controller.h"

void ResultPanel::describe(host::Fields<ResultPanel>& f) {
    f.field("starsPicture", &ResultPanel::starsPicture);
    f.field("starPictures", &ResultPanel::starPictures);
    f.field("moneyLabel", &ResultPanel::moneyLabel);
    f.field("prizeLabel", &ResultPanel::prizeLabel);
    f.field("starSfx", &ResultPanel::starSfx);
    f.field("tallySfx", &ResultPanel::tallySfx);
    f.field("prizeSfx", &ResultPanel::prizeSfx);
    f.field("moneyText", &ResultPanel::moneyText);
    f.field("prizeText", &ResultPanel::prizeText);
    f.field("shortText", &ResultPanel::shortText);
    f.field("stepSeconds", &ResultPanel::stepSeconds);
    f.field("countSeconds", &ResultPanel::countSeconds);
}

namespace {
std::string fill2(const std::string& format, int a, int b) {
    std::string out = fillPlaceholder(format, std::to_string(a));
    if (auto at = out.find("{1}"); at != std::string::npos) out.replace(at, 3, std::to_string(b));
    return out;
}
}  // namespace

// The panel is switched on by the level controller as the level ends, after a win has paid.
void ResultPanel::onEnable() {
    if (told_) return;
    told_ = true;
    showStars(0);
    if (moneyLabel) moneyLabel->text.clear();
    if (prizeLabel) prizeLabel->text.clear();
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
    if (!o.career || !o.won) return o;
    o.prize = settings.getInt(settings_keys::CareerPrize, 0);
    if (host::Object* level = world().findWithTag(tags::gameController)) {
        const auto& controller = level->require<MainGameController>();
        o.stars = star_rule::starsFor(float(controller.availableTime) - float(controller.clockSeconds()));
    }
    return o;
}

host::Task ResultPanel::tell(Outcome o) {
    if (o.career && o.won) {
        host::log::debug("Result: " + std::to_string(o.stars) + " stars");
        for (int s = 1; s <= o.stars; ++s) {
            co_await host::seconds(stepSeconds);
            showStars(s);
            play(starSfx);
        }
    }
    co_await host::seconds(stepSeconds);
    host::log::debug("Result: " + fill2(moneyText, o.money, o.goal));
    for (float t = 0; t < countSeconds; t += world().time().deltaTime()) {
        if (moneyLabel) moneyLabel->text = fill2(moneyText, int(float(o.money) * t / countSeconds), o.goal);
        play(tallySfx);
        co_await host::nextFrame();
    }
    if (moneyLabel) moneyLabel->text = fill2(moneyText, o.money, o.goal);
    if (!o.career) co_return;

    co_await host::seconds(stepSeconds);
    std::string last = o.won ? fill2(prizeText, o.prize, o.coins)
                             : fillPlaceholder(shortText, std::to_string(std::max(0, o.goal - o.money)));
    host::log::debug("Result: " + last);
    if (prizeLabel) prizeLabel->text = last;
    if (o.won) play(prizeSfx);
}

void ResultPanel::showStars(int n) {
    if (!starsPicture) return;
    starsPicture->object().setActive(n > 0);
    if (n > 0 && std::size_t(n) < starPictures.size()) starsPicture->material().mainTexture = starPictures[std::size_t(n)];
}

// Its own source: the level controller's plays the win and lose sounds meanwhile.
void ResultPanel::play(const host::AudioClipRef& clip) {
    auto* source = object().get<host::AudioSource>();
    if (!source || !clip || source->isPlaying()) return;
    source->clip = clip;
    source->play();
}
