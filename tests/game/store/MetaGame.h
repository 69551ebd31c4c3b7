#pragma once
// The rating, settings and feedback screens played through the game on the hand-made boards of
// BoardGame: a first run past its tutorial (the HUD and level 1 open), or a returning player on
// the home screen; screens opened as the game opens them and pressed through input steps.
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/shell/UIName.h"
#include "game/util/Tool.h"
#include "tests/game/boards/BoardGame.h"

namespace game {

class MetaGame : public BoardGame {
protected:
    // A first run, past the tutorial, in level 1.
    void BootInLevel() {
        Boot().Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
        SkipTutorial();
    }
    // A returning player with this record, on the home screen.
    void BootHome(const PlayerData& stored) {
        ASSERT_TRUE(Tool::UniversalSaveDataByBF(File("PlayerData.txt"), stored));
        Boot().Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
        ASSERT_TRUE(ui().GetUIActive(UIName::UIHome));
    }
    static PlayerData Returning() {
        PlayerData pd;
        pd.version = "1.0.0";
        pd.isFirstLogin = false;
        pd.isFirstLoading = false;
        pd.IsFinishGuide = true;
        return pd;
    }
    // Opens a pop-up as the game does and lets its open transition end.
    void Open(const std::string& screen) {
        ui().OpenUI(screen, true);
        host_->Wait(0.5);
    }
    // Taps an object below a screen ("UISetting/BG/btnClose"), then lets a few frames pass.
    bool Press(const std::string& path) {
        const bool ok = host_->Run("tap-object " + path);
        host_->Frames(2);
        return ok;
    }
    std::string TextAt(const std::string& path) {
        GameObject* o = host_->Find(path, false);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? t->text() : std::string();
    }
    template <class T>
    T* At(const std::string& path) {
        GameObject* o = host_->Find(path, false);
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return c;
    }
    bool Active(const std::string& path) {
        GameObject* o = host_->Find(path, false);
        return o && o->activeInHierarchy();
    }
    // The record as its file holds it.
    std::optional<PlayerData> Stored() {
        return Tool::UniversalLoadDataByBF<PlayerData>(File("PlayerData.txt"));
    }
};

}  // namespace game
