#include "game/tables/PricingTable.h"

namespace game {

namespace {

std::map<double, Class_PricingTable> Build() {
    struct Row {
        double id;
        const char* name;
        double nameEN, rewards, price, priceHKD;
        const char *ios, *android;
    };
    const Row rows[] = {
        {51000, "移除广告", 1, 0, 3.99, 28, "com.quirkquest.ios.gold0", "com.quirkquest.and.gold0"},
        {51001, "超级优惠", 2, 10, 4.99, 0, "com.quirkquest.ios.gold1", "com.quirkquest.and.gold1"},
        {51002, "最佳选择", 3, 60, 7.99, 0, "com.quirkquest.ios.gold2", "com.quirkquest.and.gold2"},
        {51003, "10", 0, 10, 1.99, 0, "com.quirkquest.ios.gold3", "com.quirkquest.and.gold3"},
        {51004, "20", 0, 20, 2.99, 0, "com.quirkquest.ios.gold4", "com.quirkquest.and.gold4"},
        {51005, "40", 0, 40, 4.99, 0, "com.quirkquest.ios.gold5", "com.quirkquest.and.gold5"},
        {51006, "100", 0, 100, 9.99, 0, "com.quirkquest.ios.gold6", "com.quirkquest.and.gold6"},
    };
    std::map<double, Class_PricingTable> m;
    for (const Row& r : rows) {
        Class_PricingTable p;
        p.Id = r.id;
        p.Name = r.name;
        p.Name_EN = r.nameEN;
        p.Type = 5;  // Fron, FristDouble, reset, Limit, OriginalPrice and Sale stay 0
        p.Rewards = r.rewards;
        p.Price = r.price;
        p.Price_HKD = r.priceHKD;
        p.itemIosID = r.ios;
        p.itemAndID = r.android;
        m.emplace(p.Id, std::move(p));
    }
    return m;
}

}  // namespace

const std::map<double, Class_PricingTable>& PricingTable::list() {
    static const std::map<double, Class_PricingTable> table = Build();
    return table;
}

}  // namespace game
