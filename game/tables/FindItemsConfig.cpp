/*
 * Builds the level order once from a plain list of board numbers and hands out the same map
 * thereafter.
 */
#include "game/tables/FindItemsConfig.h"

namespace game {

namespace {

std::map<double, Class_FindItemsConfig> Build() {
    // Board numbers of levels 1, 2, 3, ... in order.
    const double boards[] = {56, 57, 41, 19, 42, 29, 49, 50, 43, 44, 12, 15, 67, 16, 21, 17, 11, 13,
                             14, 31, 46, 47, 48, 55, 1,  2,  3,  4,  5,  6,  7,  10, 9,  40, 51, 52,
                             53, 8,  38, 54, 26, 27, 28, 34, 30, 32, 33, 35, 36, 37, 39, 20};
    std::map<double, Class_FindItemsConfig> m;
    double id = 1;
    for (double board : boards) {
        // The level number is the position counted from 1: level 1 gets board 56, level 4 board 19
        // and level 52 board 20.
        m.emplace(id, Class_FindItemsConfig{id, board});
        ++id;
    }
    return m;
}

}  // namespace

const std::map<double, Class_FindItemsConfig>& FindItemsConfig::list() {
    static const std::map<double, Class_FindItemsConfig> table = Build();
    return table;
}

}  // namespace game
