// The balance report as text: the table of levels and players, and the coins per page.
#include "app/balance.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace app {

// Condenses the results into numbers per level and player and prints them as text. balanceSummary
// scans the whole result list for one level and player; a loss counts as a play with 0 seconds and
// 0 stars, so wins with 40 and 20 seconds left and one loss give a mean of 20 and fewest stars 0.
// Without plays, mean and stars are both 0. printBalanceTable and printCoinsPerPage build on these
// summaries, taking a player's position in the list as its number.
BalanceSummary balanceSummary(const std::vector<BalanceResult>& results, int levelID, int player) {
    BalanceSummary s;
    double left = 0;
    for (const BalanceResult& r : results) {
        if (r.levelID != levelID || r.player != player) continue;
        ++s.plays;
        s.wins += r.won;
        left += r.won ? r.secondsLeft : 0;
        s.fewestStars = std::min(s.fewestStars, r.won ? r.stars : 0);
    }
    if (s.plays == 0) s.fewestStars = 0;
    s.meanLeft = s.plays ? left / s.plays : 0;
    return s;
}

void printBalanceTable(std::ostream& out, const std::vector<CareerLevel>& levels,
                       const std::vector<BalancePlayer>& players, const std::vector<BalanceResult>& results) {
    out << std::left << std::setw(6) << "level" << std::right << std::setw(6) << "goal" << std::setw(6) << "time"
        << std::setw(6) << "prize" << "  products";
    for (const BalancePlayer& p : players) {
        // Formatted in a stream of its own, so that fixed and the precision do not stick to out
        // and setw pads the whole text.
        std::ostringstream head;
        head << p.name << " (" << std::fixed << std::setprecision(1) << p.think << " s)";
        out << " | " << std::setw(22) << head.str();
    }
    // 36 is the width of the level columns in the rows below: four of 6, two spaces and 10 for the
    // products.
    out << "\n" << std::string(36, ' ');
    for (std::size_t i = 0; i < players.size(); ++i) out << " | " << std::setw(8) << "left" << std::setw(7) << "stars" << std::setw(7) << "won";
    out << "\n";
    for (const CareerLevel& l : levels) {
        std::string products;
        for (int n : l.availableProducts) products += (products.empty() ? "" : ",") + std::to_string(n);
        out << std::left << std::setw(6) << l.levelID << std::right << std::setw(6) << l.careerGoalBallance << std::setw(6)
            << l.careerAvailableTime << std::setw(6) << l.levelPrize << "  " << std::left << std::setw(10)
            << (products + (l.canUseCandy ? " c" : "")) << std::right;
        for (std::size_t p = 0; p < players.size(); ++p) {
            const BalanceSummary s = balanceSummary(results, l.levelID, int(p));
            std::ostringstream left;
            left << std::fixed << std::setprecision(0) << s.meanLeft;
            out << " | " << std::setw(8) << left.str() << std::setw(7) << s.fewestStars << std::setw(7)
                << (std::to_string(s.wins) + "/" + std::to_string(s.plays));
        }
        out << "\n";
    }
    out << "left: mean seconds left over the seeds (a loss counts 0); stars: the fewest over the seeds; "
           "products: c = candy allowed; +shop: owns the shop's three items\n";
    int errors = 0;
    for (const BalanceResult& r : results) errors += r.errors;
    out << "errors logged: " << errors << "\n";
}

void printCoinsPerPage(std::ostream& out, const std::vector<CareerLevel>& levels,
                       const std::vector<BalancePlayer>& players, const std::vector<BalanceResult>& results,
                       const std::vector<ShopOffer>& shop) {
    // A sorted copy, cheapest first; offers of equal price keep the shop's order.
    std::vector<ShopOffer> offers = shop;
    std::stable_sort(offers.begin(), offers.end(), [](const ShopOffer& a, const ShopOffer& b) { return a.price < b.price; });
    out << "coins after each page (each level's prize times the share of seeds won, nothing spent):\n";
    for (std::size_t p = 0; p < players.size(); ++p) {
        out << "  " << std::left << std::setw(12) << players[p].name << std::right;
        double coins = 0;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const BalanceSummary s = balanceSummary(results, levels[i].levelID, int(p));
            // A prize of 90 won with 2 of 3 seeds adds 60. Levels without plays add nothing, which
            // also avoids dividing by zero.
            if (s.plays) coins += double(levels[i].levelPrize) * s.wins / s.plays;
            // Prints after every eighth level and after the last: 10 levels give page 1 at i = 7
            // and page 2 at i = 9.
            if ((i + 1) % 8 != 0 && i + 1 != levels.size()) continue;
            std::string buys;
            // Coins add up over the pages, but the shopping starts afresh on each: what page 1
            // could buy is not taken off page 2.
            long left = std::lround(coins);
            for (const ShopOffer& o : offers)
                if (o.price <= left) {
                    left -= o.price;
                    buys += (buys.empty() ? "" : " + ") + o.name;
                }
            out << " | page " << (i / 8 + 1) << ": " << std::setw(5) << std::lround(coins) << " (buys " << (buys.empty() ? "nothing" : buys)
                << ")";
        }
        out << "\n";
    }
}

}  // namespace app
