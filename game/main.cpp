#include <cstdio>
#include <string>
#include <vector>

#include "engine/host/App.h"
#include "engine/host/Options.h"
#include "game/GameApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = eng::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), eng::OptionsUsage());
        return 2;
    }
    if (options->help) {
        std::printf("%s", eng::OptionsUsage());
        return 0;
    }
    // The app's teardown ends the game's run too (the SDK stand-in's thread, the singletons).
    eng::App app(*options, game::MakeAppConfig());
    return app.Run();
}
