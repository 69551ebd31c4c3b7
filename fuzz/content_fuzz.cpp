// libFuzzer target: the content readers (prefab, animation clip, material, a sprite's slicing file)
// must log and refuse any bytes they cannot use, never abort, overflow or loop. Every reader gets
// the same bytes; a prefab that parses is also built into a scene (objects and their transforms; the
// UI's components are left out to keep the fuzz build small, so they are logged as unknown).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/AnimationClipLoader.h"
#include "engine/resources/MaterialLoader.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/SpriteLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::AnimationClipLoader::Parse(text, "Anim/fuzz", "Anim/fuzz.json");
    eng::MaterialLoader::Parse(text, "fuzz", "Materials/fuzz.json");
    eng::Sprite sprite;
    eng::SpriteLoader::ReadBorder(sprite, text, "Atlas/fuzz.json");
    if (auto prefab = eng::Prefab::Parse("Prefabs/fuzz", text)) {
        eng::Scene scene;
        scene.MakeCurrent();
        if (eng::GameObject* built = prefab->Instantiate(scene, nullptr)) eng::GameObject::Destroy(built);
        scene.FreeDestroyed();
    }
    return 0;
}
