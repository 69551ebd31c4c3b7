/*
 * Builds the shared parts of server requests and brings failures back along one path: NoAnswer
 * logs and calls Fail, Fail makes an error document and calls Reply, and Reply skips an empty
 * callback.
 */
#include "game/server/EndpointRequest.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace game::TalvikFW {

// The pairs of rest keep their order, and a second "time" among them is not merged.
Fields EndpointRequest::Start(int64_t time, Fields rest) {
    Fields f;
    f.reserve(rest.size() + 1);
    f.emplace_back("time", std::to_string(time));
    for (auto& kv : rest) f.push_back(std::move(kv));
    return f;
}

std::string EndpointRequest::AppId() {
    return eng::Application::identifier();
}

std::string EndpointRequest::Version() {
    return eng::Application::version();
}

std::string EndpointRequest::Platform() {
    return std::to_string(static_cast<int>(eng::Application::platform()));
}

// Nothing is put between the three parts, so any slash must come from them.
std::string EndpointRequest::GameServer(const char* path) {
    return ServerConfig::cur_serverurl + path + Network::instance().userdata.paramsip;
}

void EndpointRequest::Reply(const DocCallback& callback, bool ok, const JsonDoc& doc) {
    if (callback) callback(ok, doc);
}

void EndpointRequest::Fail(const DocCallback& callback, int code) {
    Reply(callback, false, Network::error_msg(code));
}

void EndpointRequest::NoAnswer(const DocCallback& callback, const char* where) {
    eng::Log::Warning(std::string("Network::") + where + ": the answer is empty or unreadable");
    Fail(callback, ErrorCode::Unknown);
}

}  // namespace game::TalvikFW
