#include "engine/resources/Resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/AnimationClipLoader.h"
#include "engine/resources/MaterialLoader.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/RasterCache.h"
#include "engine/resources/SpriteLoader.h"
#include "engine/resources/SvgRaster.h"

namespace eng::Resources {

namespace fs = std::filesystem;

namespace {

// Resources are used from the main thread only, so the caches take no lock.
struct State {
    fs::path root = HF_SOURCE_CONTENT_DIR;
    std::map<std::string, PrefabPtr, std::less<>> prefabs;
    std::map<std::pair<std::string, int>, SpritePtr> sprites;  // by (path, raster size; 0 for PNG)
    std::map<std::string, SpritePtr, std::less<>> vectors;
    std::map<std::string, AtlasPtr, std::less<>> atlases;
    std::map<std::string, MaterialPtr, std::less<>> materials;  // the parsed originals, never handed out
    std::map<std::string, AnimationClipPtr, std::less<>> clips;
};

State& S() {
    static State s;
    return s;
}

// A resource path is relative and '/'-separated, with no empty or ".." segment, so nothing
// outside the root can be named.
bool Valid(std::string_view path, std::string_view who, bool allowEmpty = false) {
    bool ok = !path.empty() || allowEmpty;
    if (!path.empty()) {
        ok = ok && path.front() != '/' && path.find('\\') == std::string_view::npos &&
             path.find(':') == std::string_view::npos;
        for (size_t start = 0; ok && start <= path.size();) {
            size_t slash = path.find('/', start);
            if (slash == std::string_view::npos) slash = path.size();
            std::string_view seg = path.substr(start, slash - start);
            ok = !seg.empty() && seg != "..";
            start = slash + 1;
        }
    }
    if (!ok)
        Log::Error(std::string(who) + ": invalid resource path '" + std::string(path) +
                   "' (it must be relative, '/'-separated, without '..')");
    return ok;
}

std::string LastSegment(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<std::string> ReadFile(const fs::path& file, std::string_view who) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        Log::Error(std::string(who) + ": cannot read " + file.lexically_relative(S().root).generic_string());
        return std::nullopt;
    }
    return std::move(text).str();
}

template <class Map>
void DropUnheld(Map& map) {
    std::erase_if(map, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace

void SetRoot(const fs::path& root) {
    Clear();  // cached entries came from the old root
    S().root = root;
}

const fs::path& Root() {
    return S().root;
}

fs::path Resolve(std::string_view path, std::initializer_list<std::string_view> extensions) {
    if (!Valid(path, "Resources::Resolve")) return {};
    for (std::string_view ext : extensions) {
        std::string name(path);
        if (!ext.empty() && ext.front() != '.') name += '.';
        name += ext;
        fs::path file = S().root / fs::path(name);
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file;
    }
    return {};
}

bool Exists(std::string_view path) {
    if (!Valid(path, "Resources::Exists")) return false;
    fs::path full = S().root / fs::path(std::string(path));
    std::error_code ec;
    if (fs::is_directory(full, ec)) return true;  // an atlas folder
    std::string stem = LastSegment(path);
    for (auto it = fs::directory_iterator(full.parent_path(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().stem() == stem && it->path().has_extension()) return true;
    return false;
}

std::optional<std::string> LoadText(std::string_view path, std::string_view extension) {
    if (!Valid(path, "Resources::LoadText")) return std::nullopt;
    fs::path file = Resolve(path, {extension});
    if (file.empty()) {
        Log::Error("Resources::LoadText: no file '" + std::string(path) + std::string(extension) + "'");
        return std::nullopt;
    }
    return ReadFile(file, "Resources::LoadText('" + std::string(path) + "')");
}

PrefabPtr LoadPrefab(std::string_view path) {
    if (!Valid(path, "LoadPrefab")) return nullptr;
    auto& cache = S().prefabs;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    fs::path file = Resolve(path, {".json"});
    if (file.empty()) {
        Log::Error("LoadPrefab: no prefab '" + std::string(path) + "' (" + std::string(path) + ".json)");
        return nullptr;
    }
    auto text = ReadFile(file, "LoadPrefab('" + std::string(path) + "')");
    if (!text) return nullptr;
    PrefabPtr prefab = Prefab::Parse(std::string(path), *text);
    if (prefab) cache.emplace(std::string(path), prefab);
    return prefab;
}

GameObject* Instantiate(std::string_view path, GameObject* parent) {
    PrefabPtr prefab = LoadPrefab(path);
    return prefab ? Instantiate(prefab, parent) : nullptr;
}

GameObject* Instantiate(const PrefabPtr& prefab, GameObject* parent) {
    if (!prefab) {
        Log::Error("Resources::Instantiate: the prefab is null");
        return nullptr;
    }
    Scene* scene = parent ? parent->scene() : Scene::Current();
    if (!scene) {
        Log::Error("Resources::Instantiate('" + prefab->path() + "'): there is no scene");
        return nullptr;
    }
    return prefab->Instantiate(*scene, parent);
}

SpritePtr LoadSprite(std::string_view path, int sizePx) {
    if (!Valid(path, "LoadSprite")) return nullptr;
    if (sizePx < 0) {
        Log::Error("LoadSprite('" + std::string(path) + "'): negative size " + std::to_string(sizePx));
        sizePx = 0;
    }
    auto& cache = S().sprites;
    std::pair<std::string, int> key{std::string(path), sizePx};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    fs::path file = Resolve(path, {".png", ".svg"});
    if (file.empty()) {
        Log::Error("LoadSprite: no picture '" + std::string(path) + "' (.png or .svg)");
        return nullptr;
    }
    if (file.extension() != ".svg") key.second = 0;  // a PNG has one size
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    SpritePtr sprite = SpriteLoader::Load(file, key.first, key.second);
    if (!sprite) return nullptr;
    if (fs::path side = Resolve(path, {".json"}); !side.empty())
        if (auto text = ReadFile(side, "LoadSprite('" + key.first + "')"))
            SpriteLoader::ReadBorder(*sprite, *text, key.first + ".json");
    cache.emplace(std::move(key), sprite);
    return sprite;
}

SpritePtr LoadVectorSprite(std::string_view path) {
    if (!Valid(path, "LoadSprite")) return nullptr;
    auto& cache = S().vectors;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    fs::path file = Resolve(path, {".png", ".svg"});
    if (file.extension() != ".svg") return LoadSprite(path);
    std::string who = "LoadSprite('" + std::string(path) + "')";
    auto text = ReadFile(file, who);
    if (!text) return nullptr;
    std::string error;
    auto svg = SvgRaster::Parse(*text, error);
    if (!svg) {
        Log::Error(who + ": " + file.filename().string() + " is not a usable SVG: " + error);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = LastSegment(path);
    sprite->path = path;
    sprite->size = svg->size();
    sprite->vector = std::move(svg);
    if (fs::path side = Resolve(path, {".json"}); !side.empty())
        if (auto sideText = ReadFile(side, who))
            SpriteLoader::ReadBorder(*sprite, *sideText, sprite->path + ".json");
    cache.emplace(std::string(path), sprite);
    return sprite;
}

AtlasPtr LoadAtlas(std::string_view path) {
    if (!Valid(path, "LoadAtlas")) return nullptr;
    auto& cache = S().atlases;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::error_code ec;
    if (!fs::is_directory(S().root / fs::path(std::string(path)), ec)) {
        Log::Error("LoadAtlas: no atlas folder '" + std::string(path) + "'");
        return nullptr;
    }
    auto atlas = std::make_shared<Atlas>();
    atlas->path = path;
    std::vector<std::string> paths;
    for (const std::string& name : List(path)) {
        std::string spritePath = std::string(path) + "/" + name;
        if (Resolve(spritePath, {".png", ".svg"}).empty()) continue;  // a side file or other data
        paths.push_back(std::move(spritePath));
    }
    for (SpritePtr& s : LoadSprites(paths))
        if (s) atlas->sprites.push_back(std::move(s));
    cache.emplace(std::string(path), atlas);
    return atlas;
}

bool IsSpriteLoaded(std::string_view path) {
    return S().sprites.count({std::string(path), 0}) > 0;
}

std::vector<SpritePtr> LoadSprites(const std::vector<std::string>& paths) {
    std::vector<SpriteLoader::PngFile> pngs;
    for (const std::string& path : paths) {
        if (path.empty() || S().sprites.count({path, 0})) continue;
        const fs::path file = Resolve(path, {".png", ".svg"});
        const bool queued = std::any_of(
            pngs.begin(), pngs.end(), [&](const SpriteLoader::PngFile& p) { return p.resourcePath == path; });
        if (file.extension() == ".png" && !queued) pngs.push_back({file, path});
    }
    std::vector<SpritePtr> decoded = SpriteLoader::LoadPngs(pngs);
    for (size_t i = 0; i < pngs.size(); ++i) {
        if (!decoded[i]) continue;
        if (fs::path side = Resolve(pngs[i].resourcePath, {".json"}); !side.empty())
            if (auto text = ReadFile(side, "LoadSprite('" + pngs[i].resourcePath + "')"))
                SpriteLoader::ReadBorder(*decoded[i], *text, pngs[i].resourcePath + ".json");
        S().sprites.emplace(std::make_pair(pngs[i].resourcePath, 0), std::move(decoded[i]));
    }
    // The rest (cached, SVGs, and what failed, for its error) through LoadSprite.
    std::vector<SpritePtr> out;
    out.reserve(paths.size());
    for (const std::string& path : paths) {
        auto it = S().sprites.find({path, 0});
        out.push_back(it != S().sprites.end() ? it->second : LoadSprite(path));
    }
    return out;
}

MaterialPtr LoadMaterial(std::string_view path) {
    if (!Valid(path, "LoadMaterial")) return nullptr;
    auto& cache = S().materials;
    auto it = cache.find(path);
    if (it == cache.end()) {
        fs::path file = Resolve(path, {".json"});
        if (file.empty()) {
            Log::Error("LoadMaterial: no material '" + std::string(path) + "' (" + std::string(path) +
                       ".json)");
            return nullptr;
        }
        auto text = ReadFile(file, "LoadMaterial('" + std::string(path) + "')");
        if (!text) return nullptr;
        MaterialPtr m = MaterialLoader::Parse(*text, LastSegment(path), std::string(path) + ".json");
        if (!m) return nullptr;
        it = cache.emplace(std::string(path), std::move(m)).first;
    }
    return std::make_shared<Material>(*it->second);
}

AnimationClipPtr LoadAnimationClip(std::string_view path) {
    if (!Valid(path, "LoadAnimationClip")) return nullptr;
    auto& cache = S().clips;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    fs::path file = Resolve(path, {".json"});
    if (file.empty()) {
        Log::Error("LoadAnimationClip: no clip '" + std::string(path) + "' (" + std::string(path) + ".json)");
        return nullptr;
    }
    auto text = ReadFile(file, "LoadAnimationClip('" + std::string(path) + "')");
    if (!text) return nullptr;
    AnimationClipPtr clip = AnimationClipLoader::Parse(*text, std::string(path), std::string(path) + ".json");
    if (clip) cache.emplace(std::string(path), clip);
    return clip;
}

fs::path ClipFile(std::string_view path) {
    if (!Valid(path, "ClipFile")) return {};
    fs::path file = Resolve(path, {".wav", ".ogg"});
    if (file.empty()) Log::Error("ClipFile: no sound '" + std::string(path) + "' (.wav or .ogg)");
    return file;
}

std::vector<std::string> List(std::string_view folder) {
    if (!Valid(folder, "Resources::List", true)) return {};
    fs::path dir = S().root / fs::path(std::string(folder));
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        Log::Error("Resources::List: cannot read folder '" + std::string(folder) + "': " + ec.message());
        return {};
    }
    std::set<std::string> names;  // sorted, each once ("bg.png" and its side file "bg.json")
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;  // hidden files
        names.insert(it->path().stem().string());
    }
    return {names.begin(), names.end()};
}

void UnloadUnused() {
    auto& s = S();
    DropUnheld(s.atlases);  // first: an atlas holds its sprites
    DropUnheld(s.sprites);
    DropUnheld(s.vectors);
    DropUnheld(s.prefabs);
    DropUnheld(s.clips);
}

void Clear() {
    auto& s = S();
    s.prefabs.clear();
    s.sprites.clear();
    s.vectors.clear();
    s.atlases.clear();
    RasterCache::Instance().Clear();
    s.materials.clear();
    s.clips.clear();
}

}  // namespace eng::Resources
