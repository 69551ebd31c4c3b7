#pragma once
// The server settings file: the signing key, the request time offset, the login check string and
// the base URLs, read once at start into Config. Without a file the game plays offline.
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game::TalvikFW {

class ServerSettings {
public:
    // A settings file is a few hundred bytes; a larger one is refused unread.
    static constexpr size_t kMaxBytes = 64u << 10;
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

    // Takes "--server-config FILE" out of the program's arguments (the engine reads the rest).
    // False, with the reason in error, when the switch has no value.
    static bool TakeSwitch(std::vector<std::string>& args, std::string& error);
    static constexpr const char* kUsage =
        "  --server-config FILE  the game server's settings (default: server.json in the data folder)\n";
    // At start: the file of the switch, else the default one. Returns whether Config is configured.
    static bool LoadAtStart();
};

}  // namespace game::TalvikFW
