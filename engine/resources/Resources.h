#pragma once
// Resources by path without extension, under one root folder (content/ by default). A missing or
// malformed resource gives null and an error in the log that names the path and the fault.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/AnimationClip.h"
#include "engine/resources/Material.h"
#include "engine/resources/Sprite.h"

namespace eng {

class GameObject;
class Prefab;
using PrefabPtr = std::shared_ptr<const Prefab>;

namespace Resources {

void SetRoot(const std::filesystem::path& root);
const std::filesystem::path& Root();
// The root's file for a resource path with one of the extensions, first found; empty if none.
std::filesystem::path Resolve(std::string_view path, std::initializer_list<std::string_view> extensions);
bool Exists(std::string_view path);

// A prefab: "Prefabs/UI/UIHome" reads content/Prefabs/UI/UIHome.json. Parsed once, then cached.
PrefabPtr LoadPrefab(std::string_view path);
// Builds the prefab's tree under parent (null: a scene root); Awake and OnEnable have run for its
// active objects when it returns. Null, logged, when the prefab cannot be loaded.
GameObject* Instantiate(std::string_view path, GameObject* parent);
GameObject* Instantiate(const PrefabPtr& prefab, GameObject* parent);

// A PNG or SVG picture; SVG is rasterised at sizePx pixels on its longer side (0: its own size).
// Slicing borders come from a side file "<name>.json" {"border": [l, b, r, t]} when present.
SpritePtr LoadSprite(std::string_view path, int sizePx = 0);
// A picture to draw at any size: an SVG stays a vector (an Image rasterises it as large as it is
// drawn, see RasterCache), a PNG is LoadSprite's. Cached by path.
SpritePtr LoadVectorSprite(std::string_view path);
// LoadSprite for many pictures at their own size: PNGs not yet loaded are decoded together on
// several threads. One entry per path, in order (null where LoadSprite gives null).
std::vector<SpritePtr> LoadSprites(const std::vector<std::string>& paths);
// Whether LoadSprite has the picture at its own size in its cache (nothing is loaded).
bool IsSpriteLoaded(std::string_view path);
// Every picture in a folder, by name.
AtlasPtr LoadAtlas(std::string_view path);
// "Materials/Spotlight" reads content/Materials/Spotlight.json {"shader": ..., "floats": {...}}.
// Each call returns a new instance, so tweening one screen's material leaves others alone.
MaterialPtr LoadMaterial(std::string_view path);
// "Anim/RingPulse" reads content/Anim/RingPulse.json (the format is in AnimationClip.h). Parsed
// once, then cached; null (logged with the file and the fault) when missing or malformed.
AnimationClipPtr LoadAnimationClip(std::string_view path);
// The sound file for a clip path (WAV or OGG); empty (logged) if none.
std::filesystem::path ClipFile(std::string_view path);
// Text of a resource file with the given extension ("Config/x" + ".json").
std::optional<std::string> LoadText(std::string_view path, std::string_view extension);

// Names (without extension) of the resources in a folder, sorted, folders excluded.
std::vector<std::string> List(std::string_view folder);

// Drops cached sprites, atlases, prefabs and clips that nothing holds any more.
void UnloadUnused();
// Drops every cache (tests; a lost renderer).
void Clear();

}  // namespace Resources
}  // namespace eng
