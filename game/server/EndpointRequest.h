#pragma once
// The common parts of the endpoint operations: the field list that starts with "time", the app's
// values the server wants, the game-server URL and the guarded call of a caller's callback.
#include <cstdint>
#include <string>

#include "game/server/Network.h"

namespace game::TalvikFW {

class EndpointRequest {
public:
    static constexpr int kRetries = 5;

    // {"time": time} followed by rest.
    static Fields Start(int64_t time, Fields rest = {});
    static std::string AppId();     // the app's package identifier
    static std::string Version();   // the app's version string
    static std::string Platform();  // the engine's platform code in decimal (11 on Android)
    // cur_serverurl + path + userdata.paramsip: the base of a game-server URL.
    static std::string GameServer(const char* path);

    static void Reply(const DocCallback& callback, bool ok, const JsonDoc& doc);
    static void Fail(const DocCallback& callback, int code);
    // A successful call without a readable answer: reported as a failure of kind Unknown.
    static void NoAnswer(const DocCallback& callback, const char* where);
};

}  // namespace game::TalvikFW
