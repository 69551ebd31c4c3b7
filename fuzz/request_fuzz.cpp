// libFuzzer target: the game server's request checks and its settings reader must refuse or accept
// any bytes without crashing, overflowing or looping. The first line is the request target, the
// rest its body; the same bytes are also read as a settings file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "server/src/FormCodec.h"
#include "server/src/Settings.h"
#include "server/src/SignedRequest.h"

namespace {

const srv::Settings& FuzzSettings() {
    static const srv::Settings settings = [] {
        std::string error;
        return *srv::Settings::Parse(
            R"({"key": "k3y-for.tests!0123456", "timeOffset": 2048, "loginCheck": "x",
                                         "server": {"maxUrlBytes": 2048, "maxBodyBytes": 2048}})",
            "", error);
    }();
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t line = input.find('\n');
    httplib::Request request;
    request.target = input.substr(0, line);
    request.body = line == std::string::npos ? std::string() : input.substr(line + 1);
    try {
        auto r = srv::SignedRequest::Parse(request, "gamedata_data", FuzzSettings(), 1798059563);
        r.IntOr("lasttime", 0);
    } catch (const srv::Rejection&) {
    }
    // What decodes must encode and decode back to the same text.
    if (auto decoded = srv::FormDecode(input)) {
        if (srv::FormDecode(srv::FormEncode(*decoded)) != decoded) __builtin_trap();
    }
    std::string error;
    srv::Settings::Parse(input, "/base", error);
    return 0;
}
