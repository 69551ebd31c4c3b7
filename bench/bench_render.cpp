// One frame at 1080 x 1920 of 300 sprites (alpha, some rotated), 20 texts and a scroll view, drawn
// through the engine, against a hand-written SDL loop that draws the identical quads with the same
// renderer in the same process, frame about frame. Each frame is finished (a pixel read back)
// before it is timed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace eng;

namespace {

// What the hand-written loop draws: a texture region into a screen rectangle, rotated, tinted.
struct HandQuad {
    SDL_Texture* texture;
    SDL_Rect source;
    SDL_FRect dest;  // y down
    double angle;    // clockwise degrees, as SDL has it
    SDL_Color color;
    bool clipped;
};

struct Fixture {
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<UISystem> ui;
    std::vector<HandQuad> quads;
    SDL_Rect clip{};
    bool ok = false;

    Fixture() {
        Log::SetConsoleEnabled(false);
        Screen::Set(1080, 1920, 420);
        Time::Reset();
        Time::SetFixedStep(1.0 / 60);
        RendererOptions ro;
        ro.headless = true;
        renderer = Renderer::Create(ro);
        if (!renderer) return;
        scene = std::make_unique<Scene>();
        scene->MakeCurrent();
        ui = std::make_unique<UISystem>(*scene, nullptr, renderer.get());
        Build();
        scene->Frame();  // first layout, meshes and text textures
        Collect();
        ok = true;
    }

    void Build() {
        GameObject* root = scene->CreateObject("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        SpritePtr sprites[] = {Resources::LoadSprite("Art/Demo/ring", 96),
                               Resources::LoadSprite("Art/Demo/button", 96),
                               Resources::LoadSprite("Art/Demo/panel", 96)};
        for (int i = 0; i < 300; ++i) {
            GameObject* g = scene->CreateObject("sprite", root);
            g->transform().anchoredPosition = {static_cast<float>((i * 97) % 1000 - 500),
                                               static_cast<float>((i * 61) % 1800 - 900)};
            g->transform().sizeDelta = {96, 96};
            if (i % 3 == 0) g->transform().localRotation = static_cast<float>(i % 90);
            auto* img = g->AddComponent<Image>();
            img->sprite = sprites[i % 3];
            img->color = {1, 1, 1, i % 2 ? 0.6f : 1.f};
        }
        for (int i = 0; i < 20; ++i) {
            GameObject* g = scene->CreateObject("label", root);
            g->transform().anchoredPosition = {0, static_cast<float>(i * 90 - 900)};
            g->transform().sizeDelta = {900, 70};
            auto* t = g->AddComponent<Text>();
            t->fontSize = 44;
            t->SetText("Level " + std::to_string(i + 1) + " - find the hidden items");
        }
        // A horizontal scroll view with ten cards, clipped by its viewport.
        GameObject* view = scene->CreateObject("scroll", root);
        view->transform().sizeDelta = {1000, 200};
        view->AddComponent<RectMask>();
        GameObject* content = scene->CreateObject("content", view);
        content->transform().sizeDelta = {1800, 180};
        auto* sr = view->AddComponent<ScrollRect>();
        sr->content = content;
        sr->vertical = false;
        for (int i = 0; i < 10; ++i) {
            GameObject* c = scene->CreateObject("card", content);
            c->transform().anchoredPosition = {static_cast<float>(i * 180 - 810), 0};
            c->transform().sizeDelta = {160, 160};
            c->AddComponent<Image>()->sprite = sprites[1];
        }
    }

    // The hand-written loop's list, taken from the same objects: what any SDL game would compute.
    void Collect() {
        float h = static_cast<float>(renderer->height());
        Rect viewRect;
        scene->Walk([&](GameObject& g) {
            if (g.name() == "scroll") viewRect = g.transform().WorldRect();
            return true;
        });
        clip = {static_cast<int>(viewRect.x), static_cast<int>(h - viewRect.y - viewRect.height),
                static_cast<int>(viewRect.width), static_cast<int>(viewRect.height)};
        scene->Walk([&](GameObject& g) {
            RectTransform& t = g.transform();
            Vec2 c = t.WorldRect().center();
            Vec2 s = t.size();
            Vec3 ls = t.lossyScale();
            s = {s.x * ls.x, s.y * ls.y};
            bool clipped = g.parent() && g.parent()->name() == "content";
            if (auto* img = g.GetComponent<Image>(); img && img->sprite && !img->sprite->tiles.empty()) {
                const SpriteTile& tile = img->sprite->tiles[0];
                SDL_Color col{255, 255, 255, static_cast<Uint8>(img->color.a * 255)};
                quads.push_back({static_cast<SDL_Texture*>(tile.texture->native()),
                                 {static_cast<int>(tile.source.x), static_cast<int>(tile.source.y),
                                  static_cast<int>(tile.source.width), static_cast<int>(tile.source.height)},
                                 {c.x - s.x / 2, h - c.y - s.y / 2, s.x, s.y},
                                 -static_cast<double>(t.eulerZ()),
                                 col,
                                 clipped});
            }
            if (auto* txt = g.GetComponent<Text>(); txt && txt->image().texture) {
                const TextImage& im = txt->image();
                Rect r = t.WorldRect();
                float scale = txt->canvas() ? txt->canvas()->scaleFactor() : 1;
                quads.push_back({static_cast<SDL_Texture*>(im.texture->native()),
                                 {0, 0, im.width, im.height},
                                 {r.x + im.placement.x * scale, h - (r.y + r.height) + im.placement.y * scale,
                                  im.placement.width * scale, im.placement.height * scale},
                                 0,
                                 {255, 255, 255, 255},
                                 false});
            }
            return true;
        });
    }
};

Fixture& Get() {
    static Fixture f;
    return f;
}

// The engine's frame and the hand-written loop's, frame about frame, so that a busy machine weighs
// on both alike; each frame is timed alone and the medians compared.
void BM_EngineAgainstHandWritten(benchmark::State& state) {
    Fixture& f = Get();
    if (!f.ok) {
        state.SkipWithError("no renderer");
        return;
    }
    auto* r = SDL_GetRenderer(static_cast<SDL_Window*>(f.renderer->nativeWindow()));
    auto engineFrame = [&] {
        f.renderer->BeginFrame(Color::Black());
        f.scene->Frame();
        f.renderer->Finish();
        f.renderer->Present();
    };
    auto handFrame = [&] {
        f.renderer->BeginFrame(Color::Black());
        for (const HandQuad& q : f.quads) {
            SDL_RenderSetClipRect(r, q.clipped ? &f.clip : nullptr);
            SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
            SDL_SetTextureAlphaMod(q.texture, q.color.a);
            SDL_RenderCopyExF(r, q.texture, &q.source, &q.dest, q.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderSetClipRect(r, nullptr);
        f.renderer->Finish();
        f.renderer->Present();
        for (const HandQuad& q : f.quads) {  // leave the shared textures as the engine expects them
            SDL_SetTextureColorMod(q.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(q.texture, 255);
        }
    };
    auto ms = [](auto t0) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    std::vector<double> engine, hand;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engineFrame();
        engine.push_back(ms(t0));
        t0 = std::chrono::steady_clock::now();
        handFrame();
        hand.push_back(ms(t0));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    state.counters["engine_ms"] = median(engine);
    state.counters["hand_ms"] = median(hand);
    state.counters["draw_calls"] = static_cast<double>(f.ui->drawList().commands.size());
    state.counters["quads"] = static_cast<double>(f.quads.size());
    const CullStats c = f.renderer->lastCull();
    state.counters["pieces_in"] = c.drawsIn;
    state.counters["pieces_out"] = c.drawsOut;
    state.counters["unblended"] = c.unblended;
    state.counters["fill_in"] = c.pixelsIn / (1080.0 * 1920.0);  // screens' worth of pixels
    state.counters["fill_out"] = c.pixelsOut / (1080.0 * 1920.0);
}
BENCHMARK(BM_EngineAgainstHandWritten)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
