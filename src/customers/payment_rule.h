// What a served customer pays: the product's price, a bonus for each second of patience it did
// not need and the owned upgrades' bonus. Only the seconds the level ran count as waited: while
// the goal card or the guide holds the level (and while the game is paused) nobody is kept
// waiting by the player.
#pragma once

#include <cstdint>

namespace payment_rule {

struct Settlement {
    std::int32_t price = 0;      // the ordered product's
    float patience = 0;          // the customer's full patience, seconds
    double secondsWaited = 0;    // since it was created, less the time the level was held
    std::int32_t shopBonus = 0;  // the owned upgrades' coins per order
};

// The patience left, rounded to the nearest second (ties to the even one); below zero for a
// customer that waited longer than its patience (candy kept it).
std::int32_t timeBonus(float patience, double secondsWaited);

// Never below zero: a customer who takes a correct order never takes coins away, however late.
std::int64_t payment(const Settlement& s);

}  // namespace payment_rule
