// The screen manager and the screen base: creation, caching, layers, drawing order, hiding,
// destroying and the open and close transitions, on stub screens in a temporary content root.
#include <fstream>
#include <functional>
#include <map>

#include "ShellGame.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Counts the base's steps, per screen name; a screen named in onClose runs that when it closes.
struct CountingScreen : UIBase {
    static inline std::map<std::string, int> created, opened, closed;
    static inline std::map<std::string, std::function<void(UIBase*)>> onOpen, onClose;
    void OnCreateUI() override {
        ++created[gameObject()->name()];
        UIBase::OnCreateUI();
    }
    void OnOpenUI() override {
        ++opened[gameObject()->name()];
        if (auto it = onOpen.find(gameObject()->name()); it != onOpen.end()) it->second(this);
    }
    void OnCloseUI() override {
        ++closed[gameObject()->name()];
        if (auto it = onClose.find(gameObject()->name()); it != onClose.end()) it->second(this);
    }
};

class ScreenManagerTest : public ShellGame {
protected:
    void SetUp() override {
        ShellGame::SetUp();
        CountingScreen::created.clear();
        CountingScreen::opened.clear();
        CountingScreen::closed.clear();
        CountingScreen::onOpen.clear();
        CountingScreen::onClose.clear();
        eng::ComponentRegistry::Register<CountingScreen>("CountingScreen");
        // The real content, with stub screens under Prefabs/UI.
        root_ = dir_ / "content";
        fs::create_directories(root_ / "Prefabs" / "UI");
        for (const auto& e : fs::directory_iterator(HF_SOURCE_CONTENT_DIR))
            if (e.path().filename() != "Prefabs")
                fs::create_directory_symlink(e.path(), root_ / e.path().filename());
        for (const char* folder : {"Scene", "FindItems", "Prop"})
            fs::create_directory_symlink(fs::path(HF_SOURCE_CONTENT_DIR) / "Prefabs" / folder,
                                         root_ / "Prefabs" / folder);
        // The main scene holds the real home screen.
        fs::create_symlink(fs::path(HF_SOURCE_CONTENT_DIR) / "Prefabs" / "UI" / "UIHome.json",
                           root_ / "Prefabs" / "UI" / "UIHome.json");
        Screen("UIMain", "");
        Screen("UIShop", R"(, "uiCloseUIAniType": "PopOut")");
        Screen("UISetting",
               R"(, "uiOpenUIAniType": "MoveUpIn", "uiCloseUIAniType": "MoveLeftOut", "AniTime": 0.3)");
        Screen("UIRate", R"(, "uiOpenUIAniType": "PopIn", "uiCloseUIAniType": "FadeOut")");
        eng::Resources::SetRoot(root_);
        // A first run asks for the tutorial, which this root leaves out so the layers hold only stubs.
        expectAtBoot_ = {{"no prefab 'Prefabs/UI/UIGuide'", eng::TestHost::Times::AnyNumber},
                         {"the screen 'UIGuide' could not be created", eng::TestHost::Times::AnyNumber}};
        Boot().Frames(1);
        ui_ = UIManager::Instance();
        ASSERT_NE(ui_, nullptr);
    }
    void TearDown() override {
        CountingScreen::onOpen.clear();
        CountingScreen::onClose.clear();
        ShellGame::TearDown();
        eng::Resources::SetRoot(HF_SOURCE_CONTENT_DIR);
    }
    void Screen(const std::string& name, const std::string& extra) {
        std::ofstream(root_ / "Prefabs" / "UI" / (name + ".json"))
            << R"({"anchor": "stretch", "components": [{"type": "CountingScreen")" << extra << "}]}";
    }
    fs::path root_;
    UIManager* ui_ = nullptr;
};

TEST_F(ScreenManagerTest, LayersTableAndDrawingOrder) {
    // The first run opened the HUD in the normal layer.
    ASSERT_TRUE(ui_->GetUIActive(UIName::UIMain));
    EXPECT_EQ(ui_->uis.at(UIName::UIMain)->gameObject()->parent(), ui_->gameObject());

    UIBase* shop = ui_->GetUIComponent(UIName::UIShop, true);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->gameObject()->name(), "UIShop");
    EXPECT_EQ(shop->gameObject()->parent(), ui_->popUI.get());
    ui_->OpenUI(UIName::UISetting, true);
    // The hidden home screen of the scene is the layer's first child.
    EXPECT_EQ(ui_->uis.at(UIName::UISetting)->gameObject()->GetSiblingIndex(), 2);

    // Asking for an open screen brings it to the top without a second copy.
    EXPECT_EQ(ui_->GetUIComponent(UIName::UIShop, true), shop);
    EXPECT_EQ(ui_->popUI->childCount(), 3);
    EXPECT_EQ(shop->gameObject()->GetSiblingIndex(), 2);
    EXPECT_EQ(CountingScreen::created["UIShop"], 1);
}

TEST_F(ScreenManagerTest, HiddenScreenReopensWithoutBeingCreatedAgain) {
    ui_->OpenUI(UIName::UIShop, true);
    UIBase* shop = ui_->uis.at(UIName::UIShop).get();
    ui_->CloseUI(UIName::UIShop, false);
    EXPECT_EQ(CountingScreen::closed["UIShop"], 1);
    EXPECT_FALSE(ui_->GetUIActive(UIName::UIShop));
    EXPECT_TRUE(ui_->GetUIIsOpened(UIName::UIShop));
    ui_->OpenUI(UIName::UIShop, true);
    EXPECT_EQ(ui_->uis.at(UIName::UIShop).get(), shop);
    EXPECT_EQ(CountingScreen::created["UIShop"], 1);
    EXPECT_EQ(CountingScreen::opened["UIShop"], 2);

    ui_->CloseUI(UIName::UIMain, false);
    EXPECT_FALSE(ui_->GetUIActive(UIName::UIMain));
    EXPECT_TRUE(ui_->GetUIIsOpened(UIName::UIMain));
    ui_->CloseUI(UIName::UIMain, true);
    EXPECT_FALSE(ui_->GetUIIsOpened(UIName::UIMain));
    ui_->CloseUI("UINotThere", true);  // nothing
}

TEST_F(ScreenManagerTest, DestroyedScreenIsCreatedAfreshLater) {
    eng::Handle<UIBase> held(ui_->GetUIComponent(UIName::UIShop, true));
    ui_->DestroyUI(held.get());
    EXPECT_FALSE(held);
    EXPECT_FALSE(ui_->GetUIIsOpened(UIName::UIShop));
    UIBase* again = ui_->GetUIComponent(UIName::UIShop, true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(CountingScreen::created["UIShop"], 2);
    ui_->DestroyUI(std::string(UIName::UIShop));
    EXPECT_FALSE(ui_->GetUIIsOpened(UIName::UIShop));
}

TEST_F(ScreenManagerTest, MissingResourceLeavesTheScreenAbsent) {
    host_->ExpectError("no prefab 'Prefabs/UI/UIRank'");
    host_->ExpectError("the screen 'UIRank' could not be created");
    EXPECT_EQ(ui_->GetUIComponent(UIName::UIRank, true), nullptr);
    ui_->OpenUI(UIName::UIRank, true);
    EXPECT_FALSE(ui_->GetUIIsOpened(UIName::UIRank));
    EXPECT_TRUE(host_->LogContains("the screen 'UIRank' could not be created"));
}

TEST_F(ScreenManagerTest, CloseAllAndCloseAllWithOut) {
    UIBase* shop = ui_->GetUIComponent(UIName::UIShop, true);
    ui_->OpenUI(UIName::UIRate, true);
    ui_->CloseAllUIWithOut(shop);
    EXPECT_TRUE(ui_->GetUIActive(UIName::UIShop));
    EXPECT_FALSE(ui_->GetUIActive(UIName::UIRate));
    EXPECT_FALSE(ui_->GetUIActive(UIName::UIMain));
    ui_->CloseAllUI();
    EXPECT_FALSE(ui_->GetUIActive(UIName::UIShop));
    EXPECT_EQ(ui_->uis.size(), 5u);  // the HUD, level 1, home, the shop and the rating: hidden, not destroyed
}

// Every operation of the table, on a screen (UIRate) whose OnCloseUI changes the table: it destroys
// itself, destroys a screen after it in the table (UIShop), or opens a new one (UISetting).
enum class Op { Hide, CloseDestroy, DestroyByName, DestroyByComponent, CloseAll, CloseAllWithOutShop };
enum class Reaction { DestroysItself, DestroysAnother, OpensANewOne };

struct TableCase {
    Op op;
    Reaction reaction;
};

std::string CaseName(const ::testing::TestParamInfo<TableCase>& info) {
    static const char* ops[] = {"Hide",     "CloseDestroy",       "DestroyByName", "DestroyByComponent",
                                "CloseAll", "CloseAllWithOutShop"};
    static const char* reactions[] = {"DestroysItself", "DestroysAnother", "OpensANewOne"};
    return std::string(ops[static_cast<int>(info.param.op)]) + "_" +
           reactions[static_cast<int>(info.param.reaction)];
}

class ScreenTableChangedFromCallbacks : public ScreenManagerTest,
                                        public ::testing::WithParamInterface<TableCase> {};

TEST_P(ScreenTableChangedFromCallbacks, TableStaysConsistent) {
    const TableCase c = GetParam();
    UIBase* shop = ui_->GetUIComponent(UIName::UIShop, true);
    UIBase* rate = ui_->GetUIComponent(UIName::UIRate, true);
    ASSERT_TRUE(shop && rate);
    CountingScreen::onClose[UIName::UIRate] = [c](UIBase* self) {
        UIManager* m = UIManager::Instance();
        switch (c.reaction) {
            case Reaction::DestroysItself:
                m->DestroyUI(self);
                break;
            case Reaction::DestroysAnother:
                m->DestroyUI(UIName::UIShop);
                break;
            case Reaction::OpensANewOne:
                m->OpenUI(UIName::UISetting, true);
                break;
        }
    };

    switch (c.op) {
        case Op::Hide:
            ui_->CloseUI(UIName::UIRate, false);
            break;
        case Op::CloseDestroy:
            ui_->CloseUI(UIName::UIRate, true);
            break;
        case Op::DestroyByName:
            ui_->DestroyUI(UIName::UIRate);
            break;
        case Op::DestroyByComponent:
            ui_->DestroyUI(rate);
            break;
        case Op::CloseAll:
            ui_->CloseAllUI();
            break;
        case Op::CloseAllWithOutShop:
            ui_->CloseAllUIWithOut(shop);
            break;
    }
    EXPECT_EQ(CountingScreen::closed["UIRate"], 1);

    const bool opDestroys =
        c.op == Op::CloseDestroy || c.op == Op::DestroyByName || c.op == Op::DestroyByComponent;
    const bool rateStays = !opDestroys && c.reaction != Reaction::DestroysItself;
    EXPECT_EQ(ui_->GetUIIsOpened(UIName::UIRate), rateStays);
    EXPECT_FALSE(ui_->GetUIActive(UIName::UIRate));

    const bool shopStays = c.reaction != Reaction::DestroysAnother;
    EXPECT_EQ(ui_->GetUIIsOpened(UIName::UIShop), shopStays);
    EXPECT_EQ(ui_->GetUIActive(UIName::UIShop), shopStays && c.op != Op::CloseAll);

    // A screen opened while the table is walked stays open.
    const bool opened = c.reaction == Reaction::OpensANewOne;
    EXPECT_EQ(ui_->GetUIIsOpened(UIName::UISetting), opened);
    EXPECT_EQ(ui_->GetUIActive(UIName::UISetting), opened);

    // Every entry left holds a live screen of its name, and the frame goes on.
    for (const auto& [name, ui] : ui_->uis) {
        ASSERT_TRUE(ui) << name;
        EXPECT_EQ(ui->gameObject()->name(), name);
    }
    host_->Frames(2);
    EXPECT_EQ(ui_->GetUIIsOpened(UIName::UIRate), rateStays);
}

std::vector<TableCase> AllTableCases() {
    std::vector<TableCase> cases;
    for (Op op : {Op::Hide, Op::CloseDestroy, Op::DestroyByName, Op::DestroyByComponent, Op::CloseAll,
                  Op::CloseAllWithOutShop})
        for (Reaction r : {Reaction::DestroysItself, Reaction::DestroysAnother, Reaction::OpensANewOne})
            cases.push_back({op, r});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, ScreenTableChangedFromCallbacks,
                         ::testing::ValuesIn(AllTableCases()), CaseName);

TEST_F(ScreenManagerTest, ScreenThatDestroysItselfWhenShownIsNotReturned) {
    CountingScreen::onOpen[UIName::UIShop] = [](UIBase* self) { UIManager::Instance()->DestroyUI(self); };
    EXPECT_EQ(ui_->GetUIComponent(UIName::UIShop, true), nullptr);
    EXPECT_FALSE(ui_->GetUIIsOpened(UIName::UIShop));
    ui_->OpenUI(UIName::UIShop, true);
    EXPECT_FALSE(ui_->GetUIIsOpened(UIName::UIShop));
    EXPECT_EQ(CountingScreen::created["UIShop"], 2);
    CountingScreen::onOpen.clear();
    EXPECT_NE(ui_->GetUIComponent(UIName::UIShop, true), nullptr);
}

TEST_F(ScreenManagerTest, PopOutWithoutContentDoesNothing) {
    UIBase* shop = ui_->GetUIComponent(UIName::UIShop, true);
    shop->Content = nullptr;
    bool called = false;
    shop->DoCloseUI([&called] { called = true; });
    host_->Wait(1);
    EXPECT_TRUE(shop->gameObject()->activeSelf());
    EXPECT_FALSE(called);
}

TEST_F(ScreenManagerTest, SlidesMoveTheContentAndCloseHidesAndResets) {
    UIBase* setting = ui_->GetUIComponent(UIName::UISetting, true);
    auto& t = setting->Content->transform();
    EXPECT_FLOAT_EQ(t.localPosition().y, -static_cast<float>(setting->height));
    host_->Wait(0.5);
    EXPECT_NEAR(t.localPosition().y, 0, 1e-3);

    int called = 0;
    setting->DoCloseUI([&called] { ++called; });
    host_->Frames(2);
    EXPECT_LT(t.localPosition().x, 0);  // on its way left
    EXPECT_TRUE(setting->gameObject()->activeSelf());
    host_->Wait(0.5);
    EXPECT_FALSE(setting->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(t.localPosition().x, 0);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(ui_->GetUIIsOpened(UIName::UISetting));  // only hidden
}

TEST_F(ScreenManagerTest, PopInScalesAndFadeOutRestoresAlpha) {
    UIBase* rate = ui_->GetUIComponent(UIName::UIRate, true);
    EXPECT_FLOAT_EQ(rate->Content->transform().localScale.x, 0);
    host_->Wait(0.5);
    EXPECT_FLOAT_EQ(rate->Content->transform().localScale.x, 1);

    bool called = false;
    rate->DoCloseUI([&called] { called = true; });
    host_->Wait(0.5);
    EXPECT_LT(rate->canvasGroup->alpha, 1);
    host_->Wait(0.7);
    EXPECT_FALSE(rate->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(rate->canvasGroup->alpha, 1);
    EXPECT_TRUE(called);
}

TEST_F(ScreenManagerTest, PauseAndResumeGateInputOnly) {
    UIBase* shop = ui_->GetUIComponent(UIName::UIShop, true);
    ASSERT_TRUE(shop->canvasGroup);  // added at creation
    shop->OnPause();
    EXPECT_FALSE(shop->canvasGroup->blocksRaycasts);
    EXPECT_TRUE(shop->gameObject()->activeSelf());
    shop->OnResume();
    EXPECT_TRUE(shop->canvasGroup->blocksRaycasts);
}

}  // namespace
}  // namespace game
