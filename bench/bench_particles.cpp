// One particle system's frame: simulate a step and build its mesh into the draw list, with N
// particles alive (a trail moving across the screen, world space, textured).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

using namespace eng;

namespace {

void BM_ParticleFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Log::SetConsoleEnabled(false);
    Screen::Set(1080, 1920, 420);
    Scene scene;
    scene.MakeCurrent();
    UISystem ui(scene, nullptr, nullptr);
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* g = scene.CreateObject("trail", canvas);
    g->SetActive(false);
    auto* ps = g->AddComponent<ParticleSystem>();
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {64, 64};
    sprite->tiles.push_back({std::make_shared<Texture>(nullptr, 64, 64), {0, 0, 64, 64}, {0, 0, 64, 64}});
    ps->sprite = sprite;
    ps->maxParticles = n;
    ps->startLifetime = {1, 1};
    ps->rateOverTime = static_cast<float>(n) * 1.2f;  // keeps the pool full
    ps->simulationSpace = ParticleSystem::Space::World;
    ps->startSpeed = {20, 80};
    ps->gravity = {0, -200};
    ps->sizeOverLifetime = {1, 0.5f, 0};
    ps->colorOverLifetime = {{0, Color::White()}, {1, {1, 0.6f, 0.2f, 0}}};
    g->SetActive(true);
    ui.Layout();
    const float dt = 1.f / 60;
    float x = 0;
    for (int i = 0; i < 90; ++i) ps->Simulate(dt);
    for (auto _ : state) {
        x = x > 400 ? -400 : x + 8;
        g->transform().anchoredPosition = {x, 0};
        ps->Simulate(dt);
        benchmark::DoNotOptimize(ui.BuildDrawList().vertices.data());
    }
    state.counters["particles"] = ps->particleCount();
}
BENCHMARK(BM_ParticleFrame)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
