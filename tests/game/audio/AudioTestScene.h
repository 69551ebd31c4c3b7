#pragma once
// The game's components headless, with no main scene but one audio manager built from a prefab as
// the main scene carries it: a music channel, an effect channel and the six clips of SoundsEffect.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/TestHost.h"
#include "engine/resources/Prefab.h"
#include "game/GameApp.h"
#include "game/audio/AudioManager.h"

namespace audiotest {

inline const char* kManagerPrefab = R"({
  "name": "AudioManager",
  "components": [{"type": "AudioManager", "audioList": ["Sound/BGM", "Sound/CorrectOperation",
    "Sound/OpenLevelPass", "Sound/OperationFailed", "Sound/UniversalBtnClick", "Sound/FindRight"]}],
  "children": [
    {"name": "Music", "components": [{"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Effect", "components": [{"type": "AudioSource", "playOnAwake": false}]}
  ]
})";

class AudioScene : public ::testing::Test {
protected:
    void SetUp() override { Start(1.0 / 60.0); }
    void TearDown() override {
        host.reset();
        eng::Log::SetConsoleEnabled(true);
    }

    // Boots the game at the frame step dt and builds the manager from text; expect lists the errors
    // building it logs.
    void Start(double dt, const std::string& prefab = kManagerPrefab,
               std::vector<eng::TestHost::ExpectedError> expect = {}) {
        if (const char* d = std::getenv("SDL_AUDIODRIVER"); !d || !*d)
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        host.reset();
        eng::Log::SetConsoleEnabled(false);
        eng::TestHost::Setup s;
        s.dt = dt;
        s.config = game::MakeAppConfig();
        s.config.boot = [](eng::App&) {};  // only the manager below, not the main scene
        s.expectErrors = std::move(expect);
        host = std::make_unique<eng::TestHost>(std::move(s));
        ASSERT_TRUE(host->ok());
        auto parsed = eng::Prefab::Parse("Tests/AudioManager", prefab);
        ASSERT_TRUE(parsed);
        root = parsed->Instantiate(host->scene(), nullptr);
        ASSERT_NE(root, nullptr);
        mgr = root->GetComponent<game::AudioManager>();
        ASSERT_NE(mgr, nullptr);
    }

    eng::AudioSource* Music() const { return mgr->allAudioSource.at(0).get(); }
    eng::AudioSource* Effect() const { return mgr->allAudioSource.at(1).get(); }
    size_t ErrorsWith(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : host->log())
            if (line.rfind("Error: ", 0) == 0 && line.find(text) != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<eng::TestHost> host;
    eng::GameObject* root = nullptr;
    game::AudioManager* mgr = nullptr;
};

}  // namespace audiotest
