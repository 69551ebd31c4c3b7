#pragma once
// The server settings file: the signing key, the request time offset, the login check string and
// the base URLs, read once at start into Config. Without a file the game plays offline.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game::TalvikFW {

class ServerSettings {
public:
    // The default place: server.json in the data folder.
    static std::string DefaultPath();
    // Reads a settings file into Config. A missing default file is no error (offline); a missing
    // file that was asked for, or a malformed one, is logged. Returns whether Config is configured.
    static bool Load(const std::string& path, bool asked);
    // Sets Config from a parsed settings document; false (and Config left offline) when invalid.
    // where: the file, for the log.
    static bool Apply(const nlohmann::json& doc, const std::string& where);
    // Back to offline: every Config field empty.
    static void Clear();
};

}  // namespace game::TalvikFW
