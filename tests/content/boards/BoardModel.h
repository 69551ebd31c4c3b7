#pragma once
// A level board as its prefab file lays it out, read straight from the JSON (the board's own
// components need not exist): the picture's objects in drawing order and the strip's slots.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace boards {

// The board numbers that have a level, and the default level order's boards then the appended two.
const std::vector<int>& BoardNumbers();
const std::vector<int>& LevelOrder();

struct Placed {
    std::string path;                    // from the board's root, for messages
    std::string sprite;                  // resource path, empty for none
    float cx = 0, cy = 0, w = 0, h = 0;  // centre and size in picture pixels, y up
    float rotation = 0;                  // degrees, counter-clockwise
    float sx = 1, sy = 1;
    uint8_t rgba[4] = {255, 255, 255, 255};
    bool raycast = true;
    bool button = false, itemInFind = false;
};

struct Board {
    int number = 0;
    std::vector<std::string> layoutFaults;  // missing or misplaced parts of the required tree
    std::string bgSprite;
    float bgW = 0, bgH = 0, windowH = 0;  // the picture and the window it is seen through
    std::vector<Placed> below, items, above;
    std::vector<std::string> slotIcons;  // sprite of each slot's imgIcon, in slot order
    std::vector<Placed> images;          // every Image inside BG but BG itself (raycast rule)
};

// Reads content/Prefabs/FindItems/UIFindItemsLevel<n>.json; faults go to layoutFaults.
Board LoadBoard(int n, const std::filesystem::path& content);

}  // namespace boards
