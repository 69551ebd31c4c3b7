#include "game/server/Network.h"

#include "engine/platform/Application.h"

namespace game::TalvikFW {

void Network::Log(const std::string& log) {
    if (!Config::configured) return;  // offline: nothing to send it to
    const int64_t time = RequestTime();
    const std::string& version = eng::Application::version();
    Fields fields{{"time", std::to_string(time)},
                  {"pid", std::to_string(static_cast<int>(eng::Application::platform()))},
                  {"sdk", "2"},
                  {"ver", version},
                  {"pname", eng::Application::identifier()},
                  {"pkgver", version},
                  {"log", log}};
    Post(Config::log + Form_to_Http(fields), time, 5, {}, [](bool, const JsonDoc&) {});
}

}  // namespace game::TalvikFW
