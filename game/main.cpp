#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/App.h"
#include "engine/host/Options.h"
#include "game/GameApp.h"
#include "game/server/ServerSettings.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    // The game's own switches first; the engine reads the rest.
    using game::TalvikFW::ServerSettings;
    std::optional<eng::Options> options;
    if (ServerSettings::TakeSwitch(args, error)) options = eng::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s%s", error.c_str(), eng::OptionsUsage(), ServerSettings::kUsage);
        return 2;
    }
    if (options->help) {
        std::printf("%s%s", eng::OptionsUsage(), ServerSettings::kUsage);
        return 0;
    }
    // The app's teardown ends the game's run too (the SDK stand-in's thread, the singletons).
    eng::App app(*options, game::MakeAppConfig());
    return app.Run();
}
