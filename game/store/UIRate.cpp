#include "game/store/UIRate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/sdk/SDKCustomEventName.h"
#include "game/sdk/TalvikApp.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"

namespace game {

namespace {
const std::string kRateFiveStar = "RateFiveStar";
}

void UIRate::OnCreateUI() {
    txtTitle = Bind<Text>("BG/txtTitle", "text");
    txtTips = Bind<Text>("BG/txtTips", "text");
    btnOk = Bind<Button>("BG/btnOk", "button");
    txtOk = Bind<Text>("BG/btnOk/txtOk", "text");
    btnStars.clear();
    imgStars.clear();
    GameObject* grid = gameObject()->Find("BG/trsBtnStarsGrid");
    if (!grid) ReportUnbound("BG/trsBtnStarsGrid", "object");
    trsBtnStarsGrid = Handle<GameObject>(grid);
    for (int i = 0; grid && i < grid->childCount(); ++i) {
        GameObject* star = grid->GetChild(i);
        Button* b = star->GetComponent<Button>();
        Image* img = star->childCount() > 0 ? star->GetChild(0)->GetComponent<Image>() : nullptr;
        if (!b)
            Log::Error("UIRate on '" + gameObject()->Path() + "': star '" + star->name() + "' has no button");
        if (!img)
            Log::Error("UIRate on '" + gameObject()->Path() + "': star '" + star->name() +
                       "' has no filled-star image as its first child");
        btnStars.emplace_back(b);
        imgStars.emplace_back(img);
    }
    UIBase::OnCreateUI();
}

void UIRate::OnOpenUI() {
    GetStars(0);
    if (txtTitle) txtTitle->SetText(Tool::GetLanguageStr(18));
    if (txtTips) txtTips->SetText(Tool::GetLanguageStr(35));
    if (txtOk) txtOk->SetText(Tool::GetLanguageStr(34));
}

void UIRate::GetStars(int index) {
    for (size_t i = 0; i < imgStars.size(); ++i) {
        Image* img = imgStars[i].get();
        if (!img) continue;
        GameObject* star = img->gameObject();
        const int n = static_cast<int>(i);
        star->SetActive(n < index);
        // A star that fills now pops in, one after the other.
        if (n >= num && n < index && star->activeInHierarchy()) {
            Tweens::Kill(star);
            star->transform().localScale = {0.4f, 0.4f, 1};
            Tweens::Scale(star, {1, 1, 1}, 0.25f)
                ->SetEase(Ease::OutBack)
                ->SetDelay(0.06f * static_cast<float>(n - num));
        } else if (n >= index) {
            Tweens::Kill(star);
            star->transform().localScale = {1, 1, 1};
        }
    }
    if (btnOk) btnOk->SetInteractable(index > 0);
    num = index;
}

void UIRate::Start() {
    Handle<UIRate> self(this);
    for (size_t i = 0; i < btnStars.size(); ++i)
        if (Button* b = btnStars[i].get()) {
            const int stars = static_cast<int>(i) + 1;
            b->onClick.AddListener([self, stars] {
                if (self) self->GetStars(stars);
            });
        }
    if (btnOk)
        btnOk->onClick.AddListener([self] {
            if (self) self->Submit();
        });
}

void UIRate::Submit() {
    if (num <= 0) return;  // the button is off until a star is chosen
    PlayerData& pd = DataManager::Instance().playerData;
    TalvikApp::CustomEvent(SDKCustomEventName::Rate, std::to_string(num));
    UIManager* ui = UIManager::Instance();
    if (num == 5) {
        TalvikApp::CustomEvent(kRateFiveStar, pd.chanel.Get());
        TalvikApp::AppReview();
    } else if (ui) {
        ui->OpenUI(UIName::UIFeedback, true);
    }
    pd.isAppReviewed = true;
    UIManager::SavePlayerData();
    if (ui)
        ui->DestroyUI(this);
    else
        GameObject::Destroy(gameObject());
}

}  // namespace game
