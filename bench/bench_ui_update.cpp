// Update + layout + draw-list building without drawing, for 1,000 and 10,000 objects.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace eng;

namespace {

// A component with a per-frame Update, as screens and level pieces have.
struct Spinner : Component {
    void Update() override { transform().localRotation += 1; }
};

void BuildScene(Scene& scene, int objects) {
    GameObject* root = scene.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    // Groups of 10: a panel with nine children, like list cells.
    int made = 1;
    for (int g = 0; made < objects; ++g) {
        GameObject* panel = scene.CreateObject("panel", root);
        panel->transform().anchoredPosition = {static_cast<float>((g * 37) % 1000 - 500),
                                               static_cast<float>((g * 53) % 1800 - 900)};
        panel->transform().sizeDelta = {200, 120};
        panel->AddComponent<Image>()->color = {0.2f, 0.3f, 0.5f, 0.8f};
        ++made;
        for (int i = 0; i < 9 && made < objects; ++i, ++made) {
            GameObject* c = scene.CreateObject("cell", panel);
            c->transform().anchoredPosition = {static_cast<float>(i * 20 - 90), 0};
            c->transform().sizeDelta = {18, 18};
            c->AddComponent<Image>()->color = {1, 0.5f, 0.2f, 1};
            if (i == 0) c->AddComponent<Spinner>();
        }
    }
}

void BM_UpdateLayoutDrawList(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Screen::Set(1080, 1920, 420);
    Time::Reset();
    Time::SetFixedStep(1.0 / 60);
    Scene scene;
    scene.MakeCurrent();
    UISystem ui(scene, nullptr, nullptr);
    BuildScene(scene, static_cast<int>(state.range(0)));
    scene.Frame();  // Start and first meshes
    for (auto _ : state) {
        Time::BeginFrame();
        scene.RunUpdates();
        ui.Layout();
        benchmark::DoNotOptimize(ui.BuildDrawList().vertices.data());
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UpdateLayoutDrawList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
