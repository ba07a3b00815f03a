// The balance report of `stackserve-autoplay --balance`: every career level played by three
// players of different speed over several seeds, as a table, as coins per page against the shop's
// prices, and as a PNG plot of spare time and stars per level, so a designer sees the ramp.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/career_levels.h"

namespace app {

// A player the balance report plays with: seconds of thought before each gesture.
struct BalancePlayer {
    std::string name;
    double think = 0;
    int shopItems = 0;  // the shop's items it owns, from the first
    int speed = 100;    // the game speed it plays at, percent
};
// fast: no thought (the autoplayer's default); average: 2 s before each gesture; slow: 2.5 s;
// the average player again with the three shop items bought, to show what they are worth; and
// the average and slow players at 75 % and 50 % game speed.
std::vector<BalancePlayer> balancePlayers();

// What one play of one level gave.
struct BalanceResult {
    int levelID = 0;
    int player = 0;  // index into the players
    std::uint64_t seed = 0;
    bool won = false;
    int secondsLeft = 0;  // on a win
    int stars = 0;
    int money = 0;
    int unhappy = 0;
    int errors = 0;
};

// Plays one level for one player and seed; run in a worker process of its own.
using PlayOne = std::function<BalanceResult(const CareerLevel&, const BalancePlayer&, std::uint64_t seed)>;

// Every level for every player and seed, spread over `workers` processes (the game's level
// state is one per process). Results come back in level, player, seed order.
std::vector<BalanceResult> playBalance(const std::vector<CareerLevel>& levels, const std::vector<BalancePlayer>& players,
                                       const std::vector<std::uint64_t>& seeds, int workers, const PlayOne& play);

// One level's plays by one player over the seeds: what the table and the plot show of them.
struct BalanceSummary {
    double meanLeft = 0;  // over all seeds, a lost level counting 0
    int fewestStars = 3;  // a loss counts 0 stars; 0 when never played
    int wins = 0;
    int plays = 0;
};
BalanceSummary balanceSummary(const std::vector<BalanceResult>& results, int levelID, int player);

// One row per level: goal and time, then per player the mean seconds left on wins, the fewest
// stars and the wins out of the seeds played.
void printBalanceTable(std::ostream& out, const std::vector<CareerLevel>& levels,
                       const std::vector<BalancePlayer>& players, const std::vector<BalanceResult>& results);

// Each player's coins after each page of 8 levels (each level's prize times the share of seeds
// won: what a player earns on average), and the shop items those coins buy, cheapest first.
struct ShopOffer {
    std::string name;
    int price = 0;
};
void printCoinsPerPage(std::ostream& out, const std::vector<CareerLevel>& levels,
                       const std::vector<BalancePlayer>& players, const std::vector<BalanceResult>& results,
                       const std::vector<ShopOffer>& shop);

// The plot: per player, a line of mean spare seconds per level (lost levels at 0) over bars of
// the fewest stars, with the 30 s and 60 s star lines. An RGBA picture, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};
Picture plotBalance(const std::vector<CareerLevel>& levels, const std::vector<BalancePlayer>& players,
                    const std::vector<BalanceResult>& results);

}  // namespace app
