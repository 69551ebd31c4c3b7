#include <cstdio>
#include <string>
#include <vector>

#include "engine/bridge/JavaBridge.h"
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
    int code;
    {
        eng::App app(*options, game::MakeAppConfig());
        code = app.Run();
    }
    // Ends the SDK gate's thread before the statics its callbacks reach are destroyed.
    eng::JavaBridge::SetCurrent(nullptr);
    return code;
}
