#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/resources/RasterCache.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"

namespace eng {

namespace {
UISystem* current = nullptr;

// What a node hands its children during the walk.
struct Node {
    Affine world;
    Vec2 size;
    Vec2 rectMin;  // its rect's minimum corner in its own space
    float alpha = 1;
    bool blocksRaycasts = true;
    bool clipped = false;  // a mask above
    Rect clip;             // world space, y up
};

Vec2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace

struct UISystem::Impl {
    std::vector<Canvas*> canvases;
    std::vector<ContentSizeFitter*> fitters;
    std::vector<AspectRatioFitter*> aspects;
    std::vector<LayoutGroup*> groups;
    std::vector<Graphic*> graphics;  // per node scratch, reused
    float screenH = 0;
    int depth = 0;

    void FindCanvases(GameObject& g) {
        if (!g.activeInHierarchy() || g.IsDestroyed()) return;
        if (auto* c = g.GetComponent<Canvas>(); c && c->enabled()) {
            canvases.push_back(c);
            return;
        }
        for (int i = 0; i < g.childCount(); ++i) FindCanvases(*g.GetChild(i));
    }

    // The canvases drawn on their own: the outermost ones, and nested ones overriding the sorting.
    void CollectCanvases(Scene& scene) {
        canvases.clear();
        for (int i = 0; i < scene.rootCount(); ++i) FindCanvases(*scene.GetRoot(i));
        for (Canvas* c : Canvas::Enabled()) {
            GameObject* g = c->gameObject();
            if (c->overrideSorting && c->enabled() && g && g->scene() == &scene && !g->IsDestroyed() &&
                g->activeInHierarchy() && !c->isRootCanvas())
                canvases.push_back(c);
        }
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    }

    void CollectLayout(GameObject& g) {
        if (!g.activeSelf() || g.IsDestroyed()) return;
        for (auto& c : g.components()) {
            if (c->IsDestroyed() || !c->enabled()) continue;
            auto* u = dynamic_cast<UIComponent*>(c.get());
            if (!u) continue;
            if (u->uiKind() == UIComponent::Kind::LayoutGroup) groups.push_back(static_cast<LayoutGroup*>(u));
            if (u->uiKind() == UIComponent::Kind::ContentSizeFitter)
                fitters.push_back(static_cast<ContentSizeFitter*>(u));
            if (u->uiKind() == UIComponent::Kind::AspectRatioFitter)
                aspects.push_back(static_cast<AspectRatioFitter*>(u));
        }
        for (int i = 0; i < g.childCount(); ++i) CollectLayout(*g.GetChild(i));
    }

    // The node state of a root canvas: its parent's world matrix and rect.
    static Node RootNode(const Canvas& canvas) {
        Node n;
        if (RectTransform* p = canvas.transform().parent()) {
            n.world = p->LocalToWorld();
            n.size = p->size();
            n.rectMin = p->rect().min();
        }
        return n;
    }

    // Depth-first in drawing order; onGraphic(Graphic&, const Node&) for each enabled graphic.
    template <class Fn>
    void Walk(GameObject& g, const Node& parent, Fn& onGraphic, const GameObject* root) {
        if (!g.activeSelf() || g.IsDestroyed()) return;
        const RectTransform& t = g.transform();
        Node n = parent;
        Vec2 ps = parent.size;
        n.size = ps * (t.anchorMax - t.anchorMin) + t.sizeDelta;
        n.rectMin = {-t.pivot.x * n.size.x, -t.pivot.y * n.size.y};
        Vec2 pos = parent.rectMin + ps * t.anchorMin + ps * ((t.anchorMax - t.anchorMin) * t.pivot) +
                   t.anchoredPosition;
        Affine local = t.localRotation == 0
                           ? Affine{t.localScale.x, 0, 0, t.localScale.y, pos.x, pos.y}
                           : Affine::TRS(pos, t.localRotation, {t.localScale.x, t.localScale.y});
        n.world = parent.world * local;

        size_t firstGraphic = graphics.size();
        for (auto& c : g.components()) {
            if (c->IsDestroyed() || !c->enabled()) continue;
            auto* u = dynamic_cast<UIComponent*>(c.get());
            if (!u) continue;
            switch (u->uiKind()) {
                case UIComponent::Kind::Canvas:
                    if (&g != root && static_cast<Canvas*>(u)->overrideSorting) {
                        graphics.resize(firstGraphic);
                        return;  // drawn on its own, in its sorting order
                    }
                    break;
                case UIComponent::Kind::Graphic:
                    graphics.push_back(static_cast<Graphic*>(u));
                    break;
                case UIComponent::Kind::CanvasGroup: {
                    auto* cg = static_cast<CanvasGroup*>(u);
                    n.alpha = cg->ignoreParentGroups ? cg->alpha : n.alpha * cg->alpha;
                    n.blocksRaycasts =
                        cg->ignoreParentGroups ? cg->blocksRaycasts : n.blocksRaycasts && cg->blocksRaycasts;
                    break;
                }
                case UIComponent::Kind::RectMask: {
                    Rect r = n.world.Bounds({n.rectMin.x, n.rectMin.y, n.size.x, n.size.y});
                    n.clip = n.clipped ? Rect::Intersect(n.clip, r) : r;
                    n.clipped = true;
                    break;
                }
                default:
                    break;
            }
        }
        if (n.clipped && (n.clip.width <= 0 || n.clip.height <= 0)) {
            graphics.resize(firstGraphic);
            return;  // nothing below can show or take hits
        }
        for (size_t i = firstGraphic; i < graphics.size(); ++i) onGraphic(*graphics[i], n);
        graphics.resize(firstGraphic);
        for (int i = 0; i < g.childCount(); ++i) Walk(*g.GetChild(i), n, onGraphic, root);
    }

    ClipRect ToScreenClip(const Node& n) const {
        if (!n.clipped) return {};
        float x0 = std::floor(n.clip.x), x1 = std::ceil(n.clip.x + n.clip.width);
        float y0 = std::floor(screenH - (n.clip.y + n.clip.height)), y1 = std::ceil(screenH - n.clip.y);
        return {static_cast<int>(x0), static_cast<int>(y0), std::max(1, static_cast<int>(x1 - x0)),
                std::max(1, static_cast<int>(y1 - y0))};
    }
};

UISystem* UISystem::Current() {
    return current;
}

UISystem::UISystem(Scene& scene, EventSystem* events, Renderer* renderer)
    : scene_(scene), events_(events), renderer_(renderer), impl_(std::make_unique<Impl>()) {
    layoutHook_ = scene_.AddPhaseHook(FramePhase::Layout, [this] { Layout(); });
    drawHook_ = scene_.AddPhaseHook(FramePhase::Draw, [this] {
        if (!drawing_) return;
        BuildDrawList();
        if (renderer_) renderer_->Draw(list_);
    });
    if (events_) events_->AddRaycaster(this);
    current = this;
}

UISystem::~UISystem() {
    scene_.RemovePhaseHook(layoutHook_);
    scene_.RemovePhaseHook(drawHook_);
    if (events_) events_->RemoveRaycaster(this);
    if (current == this) current = nullptr;
}

void UISystem::Layout() {
    Impl& m = *impl_;
    m.CollectCanvases(scene_);
    Vec2 screen = ScreenSize();
    for (Canvas* c : m.canvases)
        if (c->isRootCanvas()) c->FitToScreen(screen);
    m.fitters.clear();
    m.aspects.clear();
    m.groups.clear();
    for (Canvas* c : m.canvases)
        if (c->isRootCanvas()) m.CollectLayout(*c->gameObject());  // nested ones are laid out with it
    // Fitters bottom-up (reverse of the walk), so a parent sees its children's fitted sizes; then
    // groups top-down, parents before children.
    for (auto it = m.fitters.rbegin(); it != m.fitters.rend(); ++it) (*it)->SetLayout();
    for (AspectRatioFitter* a : m.aspects) a->SetLayout();  // from the parents' sizes, top-down
    for (LayoutGroup* g : m.groups) g->SetLayout();
}

const DrawList& UISystem::BuildDrawList() {
    // Vector art picks its raster sizes while the list is built. Art drawn for the first time is
    // waited for (rasterised in parallel) and the list built again, so no frame lacks it.
    RasterCache& rasters = RasterCache::Instance();
    rasters.Pump();
    BuildList();
    if (rasters.hasUrgent()) {
        rasters.FinishUrgent();
        BuildList();
    }
    return list_;
}

void UISystem::BuildList() {
    Impl& m = *impl_;
    list_.Clear();
    m.CollectCanvases(scene_);
    m.screenH = static_cast<float>(Screen::height());
    DrawList& list = list_;
    float screenH = m.screenH;
    float scale = 1;
    auto draw = [&](Graphic& g, const Node& n) {
        if (!(n.alpha > 0)) return;
        g.WillDraw(n.world, n.size, n.clipped ? &n.clip : nullptr);
        const std::vector<MeshPart>& parts = g.MeshFor(n.world, n.size, scale);
        ClipRect clip = m.ToScreenClip(n);
        const Affine& w = n.world;
        for (const MeshPart& part : parts) {
            const VertexHelper& mesh = part.mesh;
            if (mesh.indices.empty()) continue;
            // Nothing to draw: a part wholly transparent, or wholly outside its mask (the
            // rows of a long scrolled list). Raycasts do not come through here.
            bool seen = false;
            Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
            for (const UIVertex& v : mesh.vertices) {
                seen = seen || v.color.a > 0;
                const Vec2 p = w.Apply(v.position);
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            if (!seen) continue;
            if (n.clipped && (hi.x < n.clip.x || lo.x > n.clip.x + n.clip.width || hi.y < n.clip.y ||
                              lo.y > n.clip.y + n.clip.height))
                continue;
            uint32_t base = list.Begin(part.texture, clip);
            Color last{-1, -1, -1, -1};
            uint32_t packed = 0;
            for (const UIVertex& v : mesh.vertices) {
                if (!(v.color == last)) {
                    last = v.color;
                    Color c = v.color;
                    c.a *= n.alpha;
                    packed = c.Packed();
                }
                Vec2 p = w.Apply(v.position);
                list.AddVertex({p.x, screenH - p.y}, packed, v.uv);
            }
            int count = static_cast<int>(mesh.vertices.size());
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
                if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
                    continue;  // bad custom mesh
                list.AddTriangle(base + a, base + b, base + c);
            }
        }
    };
    for (Canvas* c : m.canvases) {
        scale = c->scaleFactor();
        m.Walk(*c->gameObject(), Impl::RootNode(*c), draw, c->gameObject());
    }
}

void UISystem::Raycast(Vec2 screenPoint, std::vector<RaycastResult>& out) {
    Impl& m = *impl_;
    m.CollectCanvases(scene_);
    int depth = 0;
    auto hit = [&](Graphic& g, const Node& n) {
        ++depth;
        if (!g.raycastTarget || !n.blocksRaycasts) return;
        if (n.clipped && !n.clip.Contains(screenPoint)) return;
        Vec2 local = n.world.Inverse().Apply(screenPoint);
        if (!Rect{n.rectMin.x, n.rectMin.y, n.size.x, n.size.y}.Contains(local)) return;
        if (!g.Raycast(screenPoint)) return;  // filters, and subclasses' own tests
        out.push_back({g.gameObject(), {screenPoint.x, screenPoint.y, 0}, depth});
    };
    for (Canvas* c : m.canvases) m.Walk(*c->gameObject(), Impl::RootNode(*c), hit, c->gameObject());
}

Canvas* UISystem::designCanvas() const {
    impl_->CollectCanvases(scene_);
    for (Canvas* c : impl_->canvases)
        if (c->isRootCanvas()) return c;
    return nullptr;
}

namespace {
// Design units: from the canvas's top-left corner, y down; screen pixels with y flipped without one.
Vec2 ToDesign(const Canvas* c, Vec2 screen) {
    if (!c) return {screen.x, static_cast<float>(Screen::height()) - screen.y};
    Rect r = c->transform().rect();
    Vec2 local = c->transform().InverseTransformPoint(screen);
    return {local.x - r.x, r.y + r.height - local.y};
}
}  // namespace

Vec2 UISystem::DesignToScreen(Vec2 design) const {
    Canvas* c = designCanvas();
    if (!c) return {design.x, static_cast<float>(Screen::height()) - design.y};
    Rect r = c->transform().rect();
    return c->transform().TransformPoint({r.x + design.x, r.y + r.height - design.y});
}

Vec2 UISystem::ScreenToDesign(Vec2 screen) const {
    return ToDesign(designCanvas(), screen);
}

Rect UISystem::DesignRect(const GameObject& object) const {
    const Canvas* c = designCanvas();
    Vec2 corners[4];
    object.transform().GetWorldCorners(corners);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 w : corners) {
        Vec2 d = ToDesign(c, w);
        x0 = std::min(x0, d.x);
        y0 = std::min(y0, d.y);
        x1 = std::max(x1, d.x);
        y1 = std::max(y1, d.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
