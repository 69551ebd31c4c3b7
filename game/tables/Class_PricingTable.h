#pragma once
// One store product of the price table.
#include <string>

#include "game/Game.h"

namespace game {

struct Class_PricingTable {
    double Id = 0;
    std::string Name;
    double Name_EN = 0;  // language-table id of the display name; 0 = none
    double Type = 0;
    double Fron = 0;
    double FristDouble = 0;
    double reset = 0;
    double Limit = 0;
    double Rewards = 0;    // hints granted
    double Price = 0;      // the price shown
    double Price_HKD = 0;  // 0 where none
    double OriginalPrice = 0;
    double Sale = 0;
    std::string itemIosID;
    std::string itemAndID;
};

}  // namespace game
