#pragma once
// A scene with a root canvas whose local coordinates are screen pixels, for the widget tests.
// Input is advanced by the scene's Input phase, so text and keys queued with Type/Press reach
// the widgets' Update in the next Frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TimeState.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace eng::test {

class IntUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUIComponents();
        scene.MakeCurrent();
        Time::SetFixedStep(1.0 / 60);
        scene.AddPhaseHook(FramePhase::Input, [this] {
            Input::BeginFrame();
            if (!typed.empty()) Input::InjectText(typed);
            for (Key k : keys) Input::InjectKey(k);
            typed.clear();
            keys.clear();
        });
        logHook = Log::AddHook([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error) errors.push_back(m);
        });
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->transform().Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 1000});
    }
    void TearDown() override {
        scene.Clear();
        Log::RemoveHook(logHook);
    }

    // A child whose rect is r in the parent's rect (origin at the parent's bottom-left corner).
    GameObject* Make(const std::string& name, GameObject* parent, Rect r) {
        GameObject* g = scene.CreateObject(name, parent);
        g->transform().Set({0, 0}, {0, 0}, {0, 0}, r.min(), r.size());
        return g;
    }
    static PointerEventData Pointer(Vec2 p) {
        PointerEventData d;
        d.position = d.pressPosition = p;
        return d;
    }
    static void Send(GameObject* g, PointerEventKind kind, Vec2 p = {}) {
        PointerEventData d = Pointer(p);
        ExecuteEvents::Execute(g, d, kind);
    }
    void Type(std::string s) {
        typed = std::move(s);
        scene.Frame();
    }
    void Press(Key k) {
        keys.push_back(k);
        scene.Frame();
    }

    // The test's own clock and input, fresh for each test; they outlive the scene.
    TimeState clock;
    InputState input;
    Scene scene;
    GameObject* canvas = nullptr;
    std::vector<std::string> errors;
    std::string typed;
    std::vector<Key> keys;
    int logHook = 0;
};

}  // namespace eng::test
