#include "tests/content/boards/BoardModel.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace boards {

using nlohmann::json;

const std::vector<int>& BoardNumbers() {
    static const std::vector<int> numbers = [] {
        std::vector<int> v;
        for (int n = 1; n <= 68; ++n)
            if (n != 18 && !(n >= 23 && n <= 25) && n != 45 && !(n >= 58 && n <= 66)) v.push_back(n);
        return v;
    }();
    return numbers;
}

const std::vector<int>& LevelOrder() {
    static const std::vector<int> order = {56, 57, 41, 19, 42, 29, 49, 50, 43, 44, 12, 15, 67, 16,
                                           21, 17, 11, 13, 14, 31, 46, 47, 48, 55, 1,  2,  3,  4,
                                           5,  6,  7,  10, 9,  40, 51, 52, 53, 8,  38, 54, 26, 27,
                                           28, 34, 30, 32, 33, 35, 36, 37, 39, 20, 22, 68};
    return order;
}

namespace {

const json* Child(const json& node, const std::string& name) {
    auto it = node.find("children");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (const json& c : *it)
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

const json* Component(const json& node, const std::string& type) {
    auto it = node.find("components");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (const json& c : *it)
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

void ParseColor(const std::string& text, uint8_t out[4]) {
    if (text.size() != 9 || text[0] != '#') return;
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<uint8_t>(std::stoul(text.substr(1 + 2 * k, 2), nullptr, 16));
}

float Num(const json& node, const char* key, size_t index, float fallback) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (it->is_number()) return it->get<float>();
    if (it->is_array() && it->size() > index && (*it)[index].is_number()) return (*it)[index].get<float>();
    return fallback;
}

Placed ReadPlaced(const json& node, const std::string& path, std::vector<std::string>& faults) {
    Placed p;
    p.path = path;
    if (node.value("anchor", "") != "bottom-left")
        faults.push_back(path + ": anchor should be bottom-left (laid out from the picture's corner)");
    if (Num(node, "pivot", 0, 0.5f) != 0.5f || Num(node, "pivot", 1, 0.5f) != 0.5f)
        faults.push_back(path + ": pivot should be the centre");
    p.cx = Num(node, "pos", 0, 0);
    p.cy = Num(node, "pos", 1, 0);
    p.w = Num(node, "size", 0, 0);
    p.h = Num(node, "size", 1, 0);
    p.rotation = Num(node, "rotation", 0, 0);
    p.sx = Num(node, "scale", 0, 1);
    p.sy = node.contains("scale") && node["scale"].is_number() ? p.sx : Num(node, "scale", 1, 1);
    if (const json* image = Component(node, "Image")) {
        p.sprite = image->value("sprite", "");
        ParseColor(image->value("color", "#ffffffff"), p.rgba);
        p.raycast = image->value("raycastTarget", true);
    }
    p.button = Component(node, "Button") != nullptr;
    p.itemInFind = Component(node, "ItemInFind") != nullptr;
    return p;
}

void CollectImages(const json& node, const std::string& path, std::vector<Placed>& out,
                   std::vector<std::string>& faults) {
    if (const json* image = Component(node, "Image")) {
        Placed p;
        p.path = path;
        p.sprite = image->value("sprite", "");
        p.raycast = image->value("raycastTarget", true);
        p.itemInFind = Component(node, "ItemInFind") != nullptr;
        out.push_back(p);
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (const json& c : *it) CollectImages(c, path + "/" + c.value("name", "?"), out, faults);
}

}  // namespace

Board LoadBoard(int n, const std::filesystem::path& content) {
    Board b;
    b.number = n;
    auto& faults = b.layoutFaults;
    std::filesystem::path file =
        content / "Prefabs" / "FindItems" / ("UIFindItemsLevel" + std::to_string(n) + ".json");
    std::ifstream in(file);
    if (!in) {
        faults.push_back("no file " + file.filename().string());
        return b;
    }
    json root;
    try {
        root = json::parse(in);
    } catch (const json::exception& e) {
        faults.push_back(std::string("not valid JSON: ") + e.what());
        return b;
    }
    const json* level = Component(root, "UIFindItemsLevel");
    if (!level || level->value("board", -1) != n || level->value("Content", "") != "Content")
        faults.push_back("the root lacks {UIFindItemsLevel, board " + std::to_string(n) + ", Content}");
    const json* contentNode = Child(root, "Content");
    if (!contentNode || !Component(*contentNode, "FindItemsContent")) {
        faults.push_back("no Content with FindItemsContent");
        return b;
    }
    const json* mask = Child(*contentNode, "mask");
    const json* bg = mask ? Child(*mask, "BG") : nullptr;
    const json* grid = bg ? Child(*bg, "trsItemInFindGrid") : nullptr;
    const json* strip = Child(*contentNode, "SrollRectFindItems");
    const json* viewport = strip ? Child(*strip, "Viewport") : nullptr;
    const json* slots = viewport ? Child(*viewport, "trsFindItemsGrid") : nullptr;
    if (!mask || !bg || !grid || !slots) {
        faults.push_back(
            "missing mask, mask/BG, mask/BG/trsItemInFindGrid or "
            "SrollRectFindItems/Viewport/trsFindItemsGrid");
        return b;
    }
    for (const char* type : {"Image", "RectMask", "ScrollRect", "ItemDrags"})
        if (!Component(*mask, type)) faults.push_back(std::string("mask lacks ") + type);
    if (const json* sr = Component(*mask, "ScrollRect"); sr && sr->value("content", "") != "Content/mask/BG")
        faults.push_back("mask's ScrollRect does not move Content/mask/BG");
    // The window: the screen less the HUD bar above and the strip and banner below.
    float top = Num(*mask, "offsets", 3, 0), bottom = Num(*mask, "offsets", 1, 0);
    b.windowH = 1920 - top - bottom;
    b.bgW = Num(*bg, "size", 0, 0);
    b.bgH = Num(*bg, "size", 1, 0);
    if (const json* image = Component(*bg, "Image")) b.bgSprite = image->value("sprite", "");
    bool inGrid = false, after = false;
    for (const json& c : bg->value("children", json::array())) {
        std::string name = c.value("name", "");
        std::string path = "Content/mask/BG/" + name;
        if (name == "trsItemInFindGrid") {
            inGrid = after = true;
            for (const json& item : c.value("children", json::array()))
                b.items.push_back(ReadPlaced(item, path + "/" + item.value("name", "?"), faults));
            continue;
        }
        if (name == "trsbtnFindGrid") continue;
        if (!Component(c, "Image")) continue;
        (after ? b.above : b.below).push_back(ReadPlaced(c, path, faults));
    }
    if (!inGrid) faults.push_back("BG has no trsItemInFindGrid");
    for (const json& c : bg->value("children", json::array()))
        CollectImages(c, "Content/mask/BG/" + c.value("name", "?"), b.images, faults);
    for (const json& slot : slots->value("children", json::array())) {
        const json* icon = Child(slot, "imgIcon");
        const json* image = icon ? Component(*icon, "Image") : nullptr;
        if (!Component(slot, "ItemNeedFound") || !Child(slot, "imgFound"))
            faults.push_back("slot " + slot.value("name", "?") + " lacks ItemNeedFound or imgFound");
        b.slotIcons.push_back(image ? image->value("sprite", "") : "");
    }
    bool kindB = n == 1, kindC = n == 46 || n == 47 || n == 48 || n == 55;
    (void)kindC;  // kind C needs only the common layout
    if (kindB) {
        const json* scrollView = Child(*contentNode, "Scroll View");
        const json* sv = scrollView ? Child(*scrollView, "Viewport") : nullptr;
        if (!Child(*bg, "trsbtnFindGrid") || !sv || !Child(*sv, "trsFindItemsGrid"))
            faults.push_back("kind B lacks mask/BG/trsbtnFindGrid or Scroll View/Viewport/trsFindItemsGrid");
    }
    return b;
}

}  // namespace boards
