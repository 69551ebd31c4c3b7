#pragma once
// The stored forms of the three record files in MS-NRBF: PlayerData as a class record of the
// game's library, the level order as a Dictionary<double, double>, the hint levels as a
// List<double>. Deserialize accepts any well-formed stream of the right type and refuses others.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/state/LevelConfigMap.h"
#include "game/state/PlayerData.h"

namespace game {

struct StateFormats {
    static constexpr const char* kClassName = "PlayerData";
    static constexpr const char* kLibrary =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    static std::vector<uint8_t> Serialize(const PlayerData& data);
    static std::vector<uint8_t> Serialize(const LevelConfigMap& map);
    static std::vector<uint8_t> Serialize(const std::vector<double>& list);

    // Members are matched by name: a missing one keeps its default (a null string too), an extra
    // one is ignored, one of another type fails the whole record.
    static bool Deserialize(std::span<const uint8_t> bytes, PlayerData& out, std::string& error);
    static bool Deserialize(std::span<const uint8_t> bytes, LevelConfigMap& out, std::string& error);
    static bool Deserialize(std::span<const uint8_t> bytes, std::vector<double>& out, std::string& error);
};

}  // namespace game
