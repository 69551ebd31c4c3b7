#include "engine/host/Options.h"

#include <charconv>
#include <cstdlib>

namespace eng {

namespace {
bool ParseInt(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool ParseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
}
}  // namespace

const char* OptionsUsage() {
    return "Switches:\n"
           "  --data-dir DIR      persistent data folder (default: XDG data home)\n"
           "  --cache-dir DIR     folder of decoded and rasterised pictures (default: XDG cache home)\n"
           "  --content DIR       resource root (default: the source content/)\n"
           "  --locale TAG        system locale as a BCP 47 tag\n"
           "  --headless          no window (offscreen video driver); implied without a display\n"
           "  --frames N          stop after N frames\n"
           "  --fixed-dt S        every frame advances engine time by S seconds\n"
           "  --size WxH          screen pixel size (default 1080x1920)\n"
           "  --dpi N             screen dots per inch (default 420)\n"
           "  --screenshot FILE   write the last frame as PNG before exiting\n"
           "  --script FILE       run an input script\n"
           "  --dump-scene FILE   write the scene tree as JSON when the run ends\n"
           "  --show PREFAB       show one prefab as the only screen\n"
           "  --stats             print first_frame_ms, frame_ms_median and frame_ms_mean at exit\n"
           "  --max-fps N         hold a window at N frames a second, 0 for no hold (default: the game's)\n"
           "  --sdk KEY=VALUE     a setting of the SDK's desktop stand-in (repeatable)\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--cache-dir") {
            if (!value(o.cacheDir)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return std::nullopt;
        } else if (a == "--locale") {
            if (!value(o.locale)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--dump-scene") {
            if (!value(o.dumpScene)) return std::nullopt;
        } else if (a == "--show") {
            if (!value(o.show)) return std::nullopt;
        } else if (a == "--sdk") {
            if (!value(v)) return std::nullopt;
            if (v.find('=') == std::string::npos) {
                error = "--sdk wants KEY=VALUE, not '" + v + "'";
                return std::nullopt;
            }
            o.sdk.push_back(v);
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, o.frames) || o.frames < 1) {
                error = "--frames wants a whole number of at least 1, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--max-fps") {
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, o.maxFps) || o.maxFps < 0 || o.maxFps > 1000) {
                error = "--max-fps wants a whole number between 0 and 1000, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--fixed-dt") {
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, o.fixedDt) || o.fixedDt <= 0 || o.fixedDt > 1) {
                error = "--fixed-dt wants seconds between 0 and 1, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            if (x == std::string::npos || !ParseInt(v.substr(0, x), o.width) ||
                !ParseInt(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 || o.width > 8192 ||
                o.height > 8192) {
                error = "--size wants WxH between 64 and 8192, not '" + v + "'";
                return std::nullopt;
            }
            o.sizeGiven = true;
        } else if (a == "--dpi") {
            if (!value(v)) return std::nullopt;
            double d = 0;
            if (!ParseDouble(v, d) || d < 50 || d > 1000) {
                error = "--dpi wants a number between 50 and 1000, not '" + v + "'";
                return std::nullopt;
            }
            o.dpi = static_cast<float>(d);
        } else {
            error = "unknown switch '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace eng
