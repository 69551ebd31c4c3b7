#pragma once
// Plays levels on hand-made boards: the real content, with every board of the default level order
// made from the fixtures (kinds A, B and C by board number), the real HUD, result and home screens,
// and stand-in screens for the tutorial and hint screens until theirs land, which count how often
// they were shown.
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/boards/UIFindItemsLevel.h"
#include "game/shell/EventManager.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "game/tables/FindItemsConfig.h"
#include "tests/game/shell/ShellGame.h"

namespace game {

struct StandInScreen : UIBase {
    static inline std::map<std::string, int> opened;
    void OnOpenUI() override { ++opened[gameObject()->name()]; }
};

class BoardGame : public ShellGame {
protected:
    void SetUp() override {
        ShellGame::SetUp();
        StandInScreen::opened.clear();
        eng::ComponentRegistry::Register<StandInScreen>("StandInScreen");
        namespace fs = std::filesystem;
        const fs::path content = HF_SOURCE_CONTENT_DIR;
        root_ = dir_ / "content";
        fs::create_directories(root_ / "Prefabs" / "UI");
        fs::create_directories(root_ / "Prefabs" / "FindItems");
        for (const auto& e : fs::directory_iterator(content))
            if (e.path().filename() != "Prefabs")
                fs::create_directory_symlink(e.path(), root_ / e.path().filename());
        for (const auto& e : fs::directory_iterator(content / "Prefabs")) {
            const auto name = e.path().filename();
            if (name == "UI" || name == "FindItems") continue;
            if (e.is_directory())
                fs::create_directory_symlink(e.path(), root_ / "Prefabs" / name);
            else
                fs::create_symlink(e.path(), root_ / "Prefabs" / name);
        }
        for (const auto& e : fs::directory_iterator(content / "Prefabs" / "UI"))
            fs::create_symlink(e.path(), root_ / "Prefabs" / "UI" / e.path().filename());
        for (const char* s : {"UIGuide", "UILevelTips"}) {
            if (fs::exists(root_ / "Prefabs" / "UI" / (std::string(s) + ".json"))) continue;
            std::ofstream(root_ / "Prefabs" / "UI" / (std::string(s) + ".json"))
                << R"({"anchor": "stretch", "components": [{"type": "StandInScreen"}]})";
        }
        for (const auto& [level, row] : FindItemsConfig::list()) AddBoard(static_cast<int>(row.Level));
        eng::Resources::SetRoot(root_);
    }
    void TearDown() override {
        ShellGame::TearDown();
        eng::Resources::SetRoot(HF_SOURCE_CONTENT_DIR);
    }

    // Writes the board's resource from the fixture of its kind.
    void AddBoard(int board) {
        using Kind = UIFindItemsLevel::Kind;
        const Kind kind = UIFindItemsLevel::KindOf(board);
        const char* fixture = kind == Kind::B ? "BoardB" : kind == Kind::C ? "BoardC" : "BoardA";
        std::ifstream in(std::string(HF_SOURCE_CONTENT_DIR) + "/../tests/game/boards/fixtures/" + fixture +
                         ".json");
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        for (size_t at; (at = text.find("{{BOARD}}")) != std::string::npos;)
            text.replace(at, 9, std::to_string(board));
        std::ofstream(root_ / "Prefabs" / "FindItems" /
                      ("UIFindItemsLevel" + std::to_string(board) + ".json"))
            << text;
    }

    // Counts dispatches of the named events from now on.
    void CountEvents(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            std::string name = n;
            EventManager::AddEvent(name, this, "count", [this, name] { ++events_[name]; });
        }
    }
    int Events(const std::string& name) const {
        auto it = events_.find(name);
        return it == events_.end() ? 0 : it->second;
    }

    // For tests not about the tutorial: the first run's tutorial is marked done and level 1
    // opens afresh, as a returning player would meet it.
    void SkipTutorial() {
        record().IsFinishGuide = true;
        ui().DestroyUI("UIGuide");
        ui().OpenLevel(ui().curLevel);
        host_->Frames(2);
    }

    UIManager& ui() { return *UIManager::Instance(); }
    PlayerData& record() { return DataManager::Instance().playerData; }
    // The open level screen's object.
    GameObject* Level() { return host_->Find("UIManager/" + ui().GetUILevelName(ui().curLevel)); }
    int Opened(const std::string& screen) const {
        auto it = StandInScreen::opened.find(screen);
        return it == StandInScreen::opened.end() ? 0 : it->second;
    }

    std::filesystem::path root_;
    std::map<std::string, int> events_;
};

}  // namespace game
