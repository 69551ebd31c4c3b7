#pragma once
// One tips pack card of the shop: its hint count, its price and its buy button, which buys the
// card's row of the price table the way the shop's own offers are bought.
//
// Widgets by path below the card: "txtNum", "btnBuy", "btnBuy/txtCost".
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/tables/Class_PricingTable.h"

namespace game {

class ItemBrainCoin : public Component {
public:
    Handle<Text> txtNum;
    Handle<Button> btnBuy;
    Handle<Text> txtCost;
    Class_PricingTable classPricingTable;
    bool hasData = false;  // a row was given; a card without one buys nothing

    // Keeps the row and shows "X10" and "$1.99".
    void SetData(const Class_PricingTable& row);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
