#pragma once
// The program's switches.
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct Options {
    std::string dataDir;              // --data-dir
    std::string cacheDir;             // --cache-dir (empty: the platform's cache folder)
    bool diskCache = true;            // false: no disk cache at all (the test host's default)
    std::string contentDir;           // --content
    std::string locale;               // --locale
    bool headless = false;            // --headless, or no display
    int frames = 0;                   // --frames (0: until quit)
    double fixedDt = 0;               // --fixed-dt (0: real time)
    int width = 1080, height = 1920;  // --size
    bool sizeGiven = false;
    float dpi = 420;               // --dpi
    std::string screenshot;        // --screenshot
    std::string script;            // --script
    std::string dumpScene;         // --dump-scene
    std::string show;              // --show
    bool stats = false;            // --stats
    int maxFps = -1;               // --max-fps (-1: the game's target frame rate; 0: uncapped)
    std::vector<std::string> sdk;  // --sdk KEY=VALUE, repeated: settings of the SDK's desktop stand-in
    bool help = false;             // --help
};

// Parses argv; on a bad switch returns nullopt and puts the reason in error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* OptionsUsage();

}  // namespace eng
