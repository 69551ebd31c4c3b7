#include "game/server/ServerSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/SmallFile.h"
#include "game/server/Network.h"

namespace game::TalvikFW {

namespace {

bool ReadUrl(const nlohmann::json& urls, const char* name, bool required, std::string& out,
             std::string& why) {
    auto it = urls.find(name);
    if (it == urls.end() || it->is_null()) {
        if (required) why = std::string("urls.") + name + " is missing";
        out.clear();
        return !required;
    }
    if (!it->is_string()) {
        why = std::string("urls.") + name + " is not a string";
        return false;
    }
    out = it->get<std::string>();
    if (out.empty() && !required) return true;
    const bool absolute = out.starts_with("http://") || out.starts_with("https://");
    if (!absolute || !out.ends_with('/')) {
        why = std::string("urls.") + name + " must be an absolute http(s) URL ending with \"/\"";
        return false;
    }
    return true;
}

}  // namespace

namespace {
std::string& AskedPath() {
    static std::string path;
    return path;
}
}  // namespace

bool ServerSettings::TakeSwitch(std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--server-config") continue;
        if (i + 1 >= args.size()) {
            error = "--server-config needs a value";
            return false;
        }
        AskedPath() = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        --i;
    }
    return true;
}

bool ServerSettings::LoadAtStart() {
    if (!AskedPath().empty()) return Load(AskedPath(), true);
    return Load(DefaultPath(), false);
}

std::string ServerSettings::DefaultPath() {
    return eng::Application::persistentDataPath() + "/server.json";
}

void ServerSettings::Clear() {
    Config::configured = false;
    Config::Key.clear();
    Config::timeOffset = 0;
    Config::loginCheck.clear();
    Config::Chatroom.clear();
    Config::onlineUrl.clear();
    Config::mainUrl.clear();
    Config::serverUrl.clear();
    Config::orderUrl.clear();
    Config::staticUrl.clear();
    Config::Apply();
}

bool ServerSettings::Apply(const nlohmann::json& doc, const std::string& where) {
    Clear();
    std::string why;
    auto fail = [&where](const std::string& reason) {
        eng::Log::Error("ServerSettings: " + where + ": " + reason + "; playing offline");
        return false;
    };
    if (!doc.is_object()) return fail("not a JSON object");
    auto key = doc.find("key");
    if (key == doc.end() || !key->is_string() || key->get_ref<const std::string&>().empty())
        return fail("\"key\" is missing or not a string");
    auto offset = doc.find("timeOffset");
    if (offset == doc.end() || !offset->is_number_integer())
        return fail("\"timeOffset\" is not a whole number");
    auto check = doc.find("loginCheck");
    if (check == doc.end() || !check->is_string()) return fail("\"loginCheck\" is missing or not a string");
    auto urls = doc.find("urls");
    if (urls == doc.end() || !urls->is_object()) return fail("\"urls\" is missing or not an object");

    std::string main, online, order, server, statics, chatroom;
    if (!ReadUrl(*urls, "main", true, main, why) || !ReadUrl(*urls, "online", true, online, why) ||
        !ReadUrl(*urls, "order", true, order, why) || !ReadUrl(*urls, "server", true, server, why) ||
        !ReadUrl(*urls, "static", false, statics, why))
        return fail(why);
    if (server.find("s1") == std::string::npos) return fail("urls.server does not contain \"s1\"");
    if (auto it = urls->find("chatroom"); it != urls->end() && it->is_string())
        chatroom = it->get<std::string>();

    Config::Key = key->get<std::string>();
    Config::timeOffset = offset->get<int64_t>();
    Config::loginCheck = check->get<std::string>();
    Config::mainUrl = main;
    Config::onlineUrl = online;
    Config::orderUrl = order;
    Config::serverUrl = server;
    Config::staticUrl = statics;
    Config::Chatroom = chatroom;
    Config::Apply();
    Config::configured = true;
    // The key itself never goes to the log.
    eng::Log::Info("ServerSettings: " + where + ": account server " + main + ", key set");
    return true;
}

bool ServerSettings::Load(const std::string& path, bool asked) {
    Clear();
    const eng::SmallFile file = eng::ReadSmallFile(path, kMaxBytes);
    switch (file.status) {
        case eng::SmallFile::Status::Ok:
            break;
        case eng::SmallFile::Status::Missing:
            if (asked) eng::Log::Error("ServerSettings: " + path + " does not exist; playing offline");
            return false;
        case eng::SmallFile::Status::Refused:
        case eng::SmallFile::Status::Failed:
            eng::Log::Error("ServerSettings: " + file.error + "; playing offline");
            return false;
    }
    nlohmann::json doc = nlohmann::json::parse(file.bytes, nullptr, false);
    if (doc.is_discarded()) {
        eng::Log::Error("ServerSettings: " + path + " is not valid JSON; playing offline");
        return false;
    }
    return Apply(doc, path);
}

}  // namespace game::TalvikFW
