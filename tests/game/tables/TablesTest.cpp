/*
 * Compares two game tables with values written out here by hand. Each test takes the table from
 * its static list(), asserts the number of rows and then checks the fields row by row, so a row
 * that is changed, missing or added makes a test fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/tables/FindItemsConfig.h"
#include "game/tables/PricingTable.h"

using namespace game;

namespace {

TEST(FindItemsConfig, DefaultOrderOfFiftyTwoLevels) {
    // The position is the id minus one: boards[0] is the Level of id 1 and boards[51] that of id
    // 52.
    const double boards[] = {56, 57, 41, 19, 42, 29, 49, 50, 43, 44, 12, 15, 67, 16, 21, 17, 11, 13,
                             14, 31, 46, 47, 48, 55, 1,  2,  3,  4,  5,  6,  7,  10, 9,  40, 51, 52,
                             53, 8,  38, 54, 26, 27, 28, 34, 30, 32, 33, 35, 36, 37, 39, 20};
    const auto& list = FindItemsConfig::list();
    ASSERT_EQ(list.size(), 52u);
    // Counting along works only while the list is walked in ascending key order without gaps.
    double id = 1;
    for (const auto& [key, row] : list) {
        EXPECT_EQ(key, id);
        EXPECT_EQ(row.id, id);
        EXPECT_EQ(row.Level, boards[static_cast<size_t>(id - 1)]) << "level " << id;
        ++id;
    }
    EXPECT_EQ(list.at(1).Level, 56);
    EXPECT_EQ(list.at(52).Level, 20);
}

TEST(PricingTable, SevenProducts) {
    struct Product {
        double id;
        const char* name;
        double nameEN, rewards, price, priceHKD;
        int n;  // the digit of the store ids
    };
    const Product products[] = {
        {51000, "移除广告", 1, 0, 3.99, 28, 0}, {51001, "超级优惠", 2, 10, 4.99, 0, 1},
        {51002, "最佳选择", 3, 60, 7.99, 0, 2}, {51003, "10", 0, 10, 1.99, 0, 3},
        {51004, "20", 0, 20, 2.99, 0, 4},       {51005, "40", 0, 40, 4.99, 0, 5},
        {51006, "100", 0, 100, 9.99, 0, 6},
    };
    const auto& list = PricingTable::list();
    ASSERT_EQ(list.size(), 7u);
    for (const Product& p : products) {
        SCOPED_TRACE(p.id);
        // A missing id stops the test here, before at() is reached. Seven distinct ids found in a
        // list of seven rows also rule out an extra product.
        ASSERT_EQ(list.count(p.id), 1u);
        const Class_PricingTable& row = list.at(p.id);
        EXPECT_EQ(row.Id, p.id);
        EXPECT_EQ(row.Name, p.name);
        EXPECT_EQ(row.Name_EN, p.nameEN);
        EXPECT_EQ(row.Type, 5);
        EXPECT_EQ(row.Rewards, p.rewards);
        EXPECT_EQ(row.Price, p.price);
        EXPECT_EQ(row.Price_HKD, p.priceHKD);
        EXPECT_EQ(row.itemIosID, "com.quirkquest.ios.gold" + std::to_string(p.n));
        EXPECT_EQ(row.itemAndID, "com.quirkquest.and.gold" + std::to_string(p.n));
        for (double zero : {row.Fron, row.FristDouble, row.reset, row.Limit, row.OriginalPrice, row.Sale})
            EXPECT_EQ(zero, 0);
    }
}

}  // namespace
