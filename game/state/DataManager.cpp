#include "game/state/DataManager.h"

#include <memory>

namespace game {

namespace {
std::unique_ptr<DataManager>& Slot() {
    static std::unique_ptr<DataManager> instance;
    return instance;
}
}  // namespace

DataManager& DataManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<DataManager>();
    return *slot;
}

void DataManager::ResetForTests() {
    Slot().reset();
}

std::string DataManager::GetVer() const {
    const int32_t gender = playerData.Gender;
    const char* prefix = gender == 1 ? "M-" : gender == 2 ? "F-" : "S-";
    return prefix + playerData.ver.Get();
}

std::vector<std::string> DataManager::GetImgTipsList(double tipsId) const {
    auto it = imgTipsList.find(tipsId);
    return it == imgTipsList.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace game
