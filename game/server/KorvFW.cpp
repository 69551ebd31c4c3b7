#include "game/server/KorvFW.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/server/Network.h"

namespace game::TalvikFW {

namespace {
Handle<KorvFW>& Stored() {
    static Handle<KorvFW> korvfw;
    return korvfw;
}
}  // namespace

KorvFW* KorvFW::Host() {
    Handle<KorvFW>& stored = Stored();
    if (stored) return stored.get();
    if (!Scene::Current()) return nullptr;
    GameObject* object = GameObject::Create("KorvFW");
    stored = object->AddComponent<KorvFW>();
    return stored.get();
}

void KorvFW::Update() {
    // At most one second a frame, however long the frame was.
    lastdelta += Time::deltaTime();
    if (lastdelta >= 1.0f) {
        lastdelta -= 1.0f;
        Network::instance().cursertime += 1;
    }
}

}  // namespace game::TalvikFW
