#pragma once
// The cloud copy of the player record: a document with one entry, "gamedata_data", holding the
// record's fields by name (JSON, through PlayerData::VisitFields), gzip-compressed and written as
// standard Base64 with padding. Reading reverses it and refuses anything that does not decode
// cleanly: bad Base64, a broken or oversized gzip stream, text that is no JSON object, a missing
// entry or a field of the wrong type. A field the blob lacks keeps the fresh record's value, so a
// blob from a build with fewer fields still loads.
#include <optional>
#include <string>

#include "game/state/PlayerData.h"

namespace game {

class SaveBlob {
public:
    static constexpr const char* kEntry = "gamedata_data";
    // Larger inflated documents are refused (a record is a few kilobytes).
    static constexpr size_t kMaxDocumentBytes = 1 << 20;

    // Empty only if compression fails (logged).
    static std::string Write(const PlayerData& record);
    // nullopt with the reason in error when the blob does not decode.
    static std::optional<PlayerData> Read(const std::string& blob, std::string& error);

    // The layers, for the cloud save and its tests.
    static std::string Base64Encode(const std::string& bytes);
    static std::optional<std::string> Base64Decode(const std::string& text);
    static std::optional<std::string> Gzip(const std::string& bytes);
    static std::optional<std::string> Gunzip(const std::string& bytes, size_t maxBytes);
};

}  // namespace game
