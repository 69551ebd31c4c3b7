#include "game/levels/UIStageList.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentPacks.h"
#include "engine/resources/Resources.h"
#include "game/audio/AudioManager.h"
#include "game/sdk/OnIntersListener.h"
#include "game/sdk/TalvikApp.h"
#include "game/shell/Adverts.h"
#include "game/shell/DataPath.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"

namespace game {
namespace {

constexpr const char* kGrid = "Bg/Center/ScrollStage/Viewport/trsStageListGrid";

}  // namespace

void UIStageList::Load(const Fields& f) {
    UIBase::Load(f);
    lockedFramePath_ = f.String("lockedFrame");
}

void UIStageList::Awake() {
    OnCreateUI();
}

void UIStageList::OnCreateUI() {
    GameObject* root = gameObject();
    btnHome = Bind<Button>("Bg/Top/btnHome", "button");
    btnReturn = Bind<Button>("Bg/Top/btnReturn", "button");
    btnTips = Bind<Button>("Bg/Top/bgTips/btnTips", "button");
    txtTips = Bind<Text>("Bg/Top/bgTips/txtTips", "text");
    txtLevel = Bind<Text>("Bg/Top/txtLevel", "text");
    scrollStage = Bind<ScrollRect>("Bg/Center/ScrollStage", "scroll view");
    trsStageListGrid = root->Find(kGrid);
    if (!trsStageListGrid) Log::Error("UIStageList on '" + root->Path() + "': no object at '" + kGrid + "'");
    btnLevel = Bind<Button>(std::string(kGrid) + "/btnLevel", "button");
    // The thumbnails are loaded as the list shows them, one a level; of the frames' atlas only the
    // locked frame.
    spriteAtlas = std::make_shared<Atlas>();
    spriteAtlas->path = std::string(DataPath::AtlasPath) + "StageList";
    if (!lockedFramePath_.empty()) lockedFrame_ = Resources::LoadSprite(lockedFramePath_);
    if (!lockedFramePath_.empty() && !lockedFrame_)
        Log::Error("UIStageList: no sprite '" + lockedFramePath_ + "' for the locked frame");

    if (btnLevel && trsStageListGrid) {
        btnLevel->gameObject()->SetActive(false);
        Register(btnLevel->gameObject());
        for (int i = 1; i < levelListMaxCount; ++i) MakeButton();
    }
    UIBase::OnCreateUI();
}

void UIStageList::Register(GameObject* button) {
    btnLevels.emplace_back(button->GetComponent<Button>());
    GameObject* text = button->Find("txtLevel");
    GameObject* lock = button->Find("imgLock");
    txtLevels.emplace_back(text ? text->GetComponent<Text>() : nullptr);
    imgLocked.emplace_back(lock ? lock->GetComponent<Image>() : nullptr);
    clickIds_.push_back(0);
    GameObject* frame = button->Find("imgFrame");
    frames_.emplace_back(frame ? frame->GetComponent<Image>() : nullptr);
    if (!openFrame_ && frames_.back()) openFrame_ = frames_.back()->sprite;
    if (!txtLevels.back() || !imgLocked.back())
        Log::Error("UIStageList on '" + gameObject()->Path() +
                   "': the level button needs 'txtLevel' and 'imgLock'");
}

void UIStageList::MakeButton() {
    GameObject* copy = GameObject::Instantiate(btnLevel->gameObject(), trsStageListGrid.get());
    if (!copy) return;
    copy->transform().SetLocalPosition({0, 0, 0});
    copy->transform().localScale = {1, 1, 1};
    Register(copy);
}

void UIStageList::OnEnable() {
    const DataManager& dm = DataManager::Instance();
    levelConfigIds.clear();
    for (const auto& [level, board] : dm.levelConfigs) levelConfigIds.push_back(level);
    unlocked_ = dm.playerData.UnlockHightestFindItemsLevel;
    // Opening the list tries a failed download of the thumbnails again at once.
    if (spriteAtlas) eng::ContentPacks::Retry(spriteAtlas->path);
    OnPlayerDataChange();
    if (txtLevel) txtLevel->SetText(Tool::GetLanguageStr(7));
    RefrenshLevelList1();
}

void UIStageList::Start() {
    Handle<UIStageList> self(this);
    if (btnHome)
        btnHome->onClick.AddListener([self] {
            UIManager* ui = UIManager::Instance();
            if (!self || !ui) return;
            ui->CloseUI(UIName::UIMain, false);
            ui->DestroyLevelUI(ui->curLevel);
            self->DoCloseUI([] {
                if (UIManager* m = UIManager::Instance()) m->OpenUI(UIName::UIHome, true);
            });
        });
    if (btnReturn)
        btnReturn->onClick.AddListener([self] {
            UIManager* ui = UIManager::Instance();
            if (!self || !ui) return;
            ui->OpenUI(UIName::UIHome, true);
            ui->DestroyLevelUI(ui->curLevel);
            if (self) self->DoCloseUI();
        });
    if (btnTips)
        btnTips->onClick.AddListener([] {
            if (UIManager* ui = UIManager::Instance()) ui->OpenUI(UIName::UIShop, true);
        });
    EventManager::AddEvent(EventName::OnPlayerDataChange, this, &UIStageList::OnPlayerDataChange);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIStageList::OnLanguageChange);
    listening_ = true;
}

void UIStageList::OnDestroy() {
    if (listening_) {
        EventManager::RemoveEvent(EventName::OnPlayerDataChange, this, &UIStageList::OnPlayerDataChange);
        EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIStageList::OnLanguageChange);
    }
    listening_ = false;
}

void UIStageList::OnLanguageChange() {
    if (txtLevel) txtLevel->SetText(Tool::GetLanguageStr(7));
    const std::string levelWord = Tool::GetLanguageStr(7);
    for (size_t i = 0; i < levelConfigIds.size() && i < txtLevels.size(); ++i)
        if (Text* t = txtLevels[i].get()) t->SetText(levelWord + " " + Tool::NumberText(levelConfigIds[i]));
}

void UIStageList::OnPlayerDataChange() {
    if (txtTips) txtTips->SetText(Tool::NumberText(DataManager::Instance().playerData.TipsNum));
}

void UIStageList::RefrenshLevelList1() {
    for (size_t i = 0; i < btnLevels.size(); ++i) {
        if (Button* b = btnLevels[i].get()) {
            b->gameObject()->SetActive(false);
            if (clickIds_[i]) b->onClick.RemoveListener(clickIds_[i]);
        }
        clickIds_[i] = 0;
        if (Image* lock = imgLocked[i].get()) lock->gameObject()->SetActive(false);
    }
    if (!btnLevel || !trsStageListGrid) return;

    const DataManager& dm = DataManager::Instance();
    const std::string levelWord = Tool::GetLanguageStr(7);
    Handle<UIStageList> self(this);
    if (!spriteAtlas) return;
    // In the browser the thumbnails may still be on their way: the list waits for them (Update asks
    // again each frame), its title showing how far they are, or the network's fault (tried again
    // later, or when the list opens again).
    using eng::ContentPacks::Availability;
    const Availability thumbnails = eng::ContentPacks::Want(spriteAtlas->path);
    waitingForThumbnails_ = thumbnails != Availability::Ready;
    if (waitingForThumbnails_) {
        const int percent = static_cast<int>(eng::ContentPacks::Progress(spriteAtlas->path) * 100);
        if (txtLevel)
            txtLevel->SetText(thumbnails == Availability::Failed
                                  ? Tool::GetLanguageStr(19)
                                  : levelWord + " \u2026 " + std::to_string(percent) + "%");
        return;
    }
    if (txtLevel) txtLevel->SetText(levelWord);
    // The one thumbnail each level shows (open or locked), decoded together.
    std::vector<std::string> shown;
    for (const double level : levelConfigIds) {
        double board = 0;
        dm.levelConfigs.TryGetValue(level, board);
        shown.push_back(spriteAtlas->path + "/" + Tool::NumberText(board) +
                        (level > unlocked_ ? ".2" : ".1"));
    }
    auto& have = spriteAtlas->sprites;  // sorted by name, as an atlas is
    auto byName = [](const SpritePtr& a, const SpritePtr& b) { return a->name < b->name; };
    for (SpritePtr& s : Resources::LoadSprites(shown)) {
        if (!s) continue;
        auto at = std::lower_bound(have.begin(), have.end(), s, byName);
        if (at == have.end() || (*at)->name != s->name) have.insert(at, std::move(s));
    }
    for (size_t i = 0; i < levelConfigIds.size(); ++i) {
        if (btnLevels.size() < i + 1) MakeButton();
        if (btnLevels.size() < i + 1) break;
        Button* b = btnLevels[i].get();
        if (!b) continue;
        const double level = levelConfigIds[i];
        const bool open = !(level > unlocked_);
        if (Text* t = txtLevels[i].get()) t->SetText(levelWord + " " + Tool::NumberText(level));
        b->gameObject()->SetActive(true);

        double board = 0;
        dm.levelConfigs.TryGetValue(level, board);
        const std::string name = Tool::NumberText(board);
        const std::string shownName = name + (open ? ".1" : ".2");
        SpritePtr thumb = spriteAtlas->GetSprite(shownName);
        if (!thumb) Log::Error("UIStageList: no thumbnail '" + shownName + "' in Atlas/StageList");
        // The button's image; on the first showing the button's own start-up has not picked it yet.
        auto* image = dynamic_cast<Image*>(b->targetGraphic());
        if (!image && !b->targetGraphic()) image = b->GetComponent<Image>();
        if (image) image->sprite = thumb;
        b->transition = Selectable::Transition::SpriteSwap;
        b->spriteState = {};
        if (!open) b->spriteState.disabledSprite = thumb;
        b->SetInteractable(open);
        b->RefreshState();
        if (Image* lock = imgLocked[i].get()) lock->gameObject()->SetActive(!open);
        if (Image* frame = frames_[i].get(); frame && lockedFrame_)
            frame->sprite = open ? openFrame_ : lockedFrame_;
        clickIds_[i] = b->onClick.AddListener([self, level] {
            if (self) self->OnLevelButton(level);
        });
    }
}

void UIStageList::Update() {
    if (waitingForThumbnails_) RefrenshLevelList1();
}

void UIStageList::OnLevelButton(double levelId) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (ui->CheckNetWork()) {
        EnterLevel(levelId);
        return;
    }
    Handle<UIStageList> self(this);
    ui->OpenUINoNetwork([self, levelId] {
        if (self) self->EnterLevel(levelId);
    });
}

void UIStageList::EnterLevel(double levelId) {
    PlayerData& pd = DataManager::Instance().playerData;
    if (!pd.isVip) {
        if (pd.IsFirstIntoFindItems) {
            pd.IsFirstIntoFindItems = false;
        } else {
            Adverts::ShowInterstitial(AdPlacement::StageList(), [] {
                PlayerData& p = DataManager::Instance().playerData;
                p.SuccessiveNoAdsStages = 0;
                p.ShowAdsTotalTimes = p.ShowAdsTotalTimes + 1;
                if (UIManager* ui = UIManager::Instance()) ui->levelStartTime = Tool::GetDateTimeNow();
            });
        }
    }
    Handle<UIStageList> self(this);
    UIManager* ui = UIManager::Instance();
    // A level that cannot open leaves the list on show, the only screen taking input.
    if (!ui || !ui->OpenLevel(levelId)) return;
    if (self) gameObject()->SetActive(false);
}

}  // namespace game
