#include "game/store/ItemBrainCoin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/store/UIShop.h"
#include "game/util/Tool.h"

namespace game {

namespace {

template <class T>
Handle<T> BindChild(GameObject* root, const std::string& path, const char* kind) {
    GameObject* o = root->Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) Log::Error("ItemBrainCoin on '" + root->Path() + "': no " + kind + " at '" + path + "'");
    return Handle<T>(c);
}

}  // namespace

void ItemBrainCoin::Awake() {
    txtNum = BindChild<Text>(gameObject(), "txtNum", "text");
    btnBuy = BindChild<Button>(gameObject(), "btnBuy", "button");
    txtCost = BindChild<Text>(gameObject(), "btnBuy/txtCost", "text");
}

void ItemBrainCoin::Start() {
    if (!btnBuy) return;
    Handle<ItemBrainCoin> self(this);
    btnBuy->onClick.AddListener([self] {
        if (!self) return;
        if (!self->hasData) {
            Log::Error("ItemBrainCoin on '" + self->gameObject()->Path() + "': no product to buy");
            return;
        }
        UIShop::BuyCommodity(self->classPricingTable);
    });
}

void ItemBrainCoin::SetData(const Class_PricingTable& row) {
    classPricingTable = row;
    hasData = true;
    if (txtNum) txtNum->SetText("X" + Tool::NumberText(row.Rewards));
    if (txtCost) txtCost->SetText("$" + Tool::NumberText(row.Price));
}

}  // namespace game
