#pragma once
// Opens a link with the desktop's own opener (xdg-open, or open on macOS), started directly with
// its arguments, no shell, and never waited for on the calling thread. Where there is none (no
// display, no opener installed) it says so in the log and returns false.
#include <functional>
#include <string>
#include <vector>

namespace game {

class UrlOpener {
public:
    static bool Open(const std::string& url);
    // Tests take the command line instead of starting it; nullptr restores the real opener.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncherForTests(Launcher launcher);
};

}  // namespace game
