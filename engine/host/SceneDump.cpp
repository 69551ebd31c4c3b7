#include "engine/host/SceneDump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {
using Json = nlohmann::ordered_json;

double Round(float v) {
    return std::round(static_cast<double>(v) * 10.0) / 10.0;
}

Json DumpComponent(const Component& c) {
    Json j;
    j["type"] = c.TypeName();
    j["enabled"] = c.enabled();
    if (auto* t = dynamic_cast<const Text*>(&c)) {
        j["text"] = t->text();
    } else if (auto* i = dynamic_cast<const Image*>(&c)) {
        j["sprite"] = i->spriteName();
        j["alpha"] = Round(i->color.a);
    }
    if (auto* b = dynamic_cast<const Selectable*>(&c)) j["interactable"] = b->IsInteractable();
    if (auto* t = dynamic_cast<const Toggle*>(&c)) j["isOn"] = t->isOn();
    return j;
}

Json DumpObject(const GameObject& g, const UISystem* ui) {
    Json j;
    j["name"] = g.name();
    j["path"] = g.Path();
    j["active"] = g.activeSelf();
    j["activeInHierarchy"] = g.activeInHierarchy();
    Rect r = ui ? ui->DesignRect(g) : Rect{};
    j["rect"] = {Round(r.x), Round(r.y), Round(r.width), Round(r.height)};
    Json comps = Json::array();
    for (auto& c : g.components())
        if (!c->IsDestroyed()) comps.push_back(DumpComponent(*c));
    j["components"] = std::move(comps);
    Json kids = Json::array();
    for (int i = 0; i < g.childCount(); ++i) kids.push_back(DumpObject(*g.GetChild(i), ui));
    j["children"] = std::move(kids);
    return j;
}
}  // namespace

std::string SceneDumpJson(const Scene& scene, const UISystem* ui) {
    Json roots = Json::array();
    for (int i = 0; i < scene.rootCount(); ++i) roots.push_back(DumpObject(*scene.GetRoot(i), ui));
    return roots.dump(1);
}

}  // namespace eng
