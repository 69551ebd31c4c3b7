#pragma once
// A prefab: a tree of objects in a JSON file, parsed once and built into the scene on demand.
//
// One object entry (every key optional; JSON comments are allowed):
//
//   {
//     "name": "UIHome",              // the root defaults to the file's name
//     "active": true,
//     "anchor": "stretch",           // a preset, [x, y] or [minX, minY, maxX, maxY]
//     "pivot": [0.5, 0.5], "pos": [0, 0], "size": [100, 100],
//     "offsets": [0, 0, 0, 120],     // left, bottom, right, top insets; instead of pos and size
//     "scale": 1, "rotation": 0,     // scale: a number or [x, y]; rotation in degrees
//     "components": [
//       {"type": "Image", "sprite": "Atlas/UIMain/bg", "color": "#ffffffff"},
//       {"type": "HomeScreen", "playButton": "BG/btnPlay"}  // an object path from the root
//     ],
//     "children": [
//       {"name": "BG", "anchor": "stretch", "children": [{"name": "btnPlay", "size": [300, 120]}]},
//       {"prefab": "Prefabs/Common/Item", "name": "item1", "pos": [0, -200]}
//     ]
//   }
//
// Anchor presets: "stretch", "center", "top", "bottom", "left", "right", "top-left", "top-right",
// "bottom-left", "bottom-right", "top-stretch", "bottom-stretch", "left-stretch", "right-stretch".
// A preset sets the pivot too (e.g. "top": anchor and pivot (0.5, 1)) unless "pivot" is given.
// "size" is the RectTransform's sizeDelta: the size on axes whose anchors meet, the growth beyond
// the anchors on stretched axes. New anchors without "size" or "offsets" fill stretched axes.
//
// A child with "prefab" builds that prefab in its place; its own name, active and rect keys
// override the nested root's, and its components and children are added to it. Object paths in
// a component's fields start at the root of the file that names them ("." is the root itself).
// Every component key other than "type" is read by the component through Fields.
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Scene;

class Prefab {
public:
    // Parses a prefab file's text; null (logged with the file and the parser's position) when it
    // is not valid JSON or not an object. path is the resource path, "Prefabs/UI/UIHome".
    static std::shared_ptr<const Prefab> Parse(std::string path, std::string_view text);
    ~Prefab();
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }  // path with ".json", for messages
    const std::string& name() const { return name_; }  // the root's default name

    // Builds the tree detached in scene, calls every component's Load once it all exists, then
    // attaches the root under parent (null: a scene root), which runs Awake and OnEnable. Nested
    // prefabs come from Resources::LoadPrefab. Null (logged) when the tree cannot be built.
    GameObject* Instantiate(Scene& scene, GameObject* parent) const;

private:
    struct Impl;
    struct Builder;
    Prefab(std::string path, std::unique_ptr<Impl> impl);
    std::string path_, file_, name_;
    std::unique_ptr<Impl> impl_;
};

using PrefabPtr = std::shared_ptr<const Prefab>;

}  // namespace eng
