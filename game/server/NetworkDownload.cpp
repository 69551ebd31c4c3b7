#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/net/HttpPump.h"
#include "game/Game.h"
#include "game/server/KorvFW.h"
#include "game/server/Network.h"

namespace game::TalvikFW {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
using Progress = std::function<void(int64_t now, int64_t total)>;

struct StopWithRoutine {
    net::HttpRequestPtr request;
    ~StopWithRoutine() {
        if (request) request->Cancel();
    }
};

// Opens the file for writing without cutting it short, creating it (and its folder) if needed.
File OpenKeeping(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f) f = std::fopen(path.c_str(), "w+b");
    return File(f, &std::fclose);
}

// Whether a time budget of `seconds` (0: none) on the client's clock has run out since `start`.
bool Expired(const Network::Clock& clock, double start, int seconds) {
    return seconds > 0 && clock() - start >= seconds;
}

Routine Download(std::string url, std::string filePath, int timeoutSeconds, Network::Clock clock,
                 Progress callBack) {
    StopWithRoutine head{net::HttpPump::Instance().Head(url)};
    const double headStart = clock();
    while (!head.request->IsDone()) {
        if (Expired(clock, headStart, timeoutSeconds)) head.request->Cancel();
        if (!head.request->IsDone()) co_await NextFrame{};
    }
    if (!head.request->ok()) {
        const std::string why =
            head.request->error() == "cancelled" ? "no answer within the time-out" : head.request->error();
        Log::Error("DownloadFile: " + url + ": " + why);
        co_return;
    }
    const int64_t total = head.request->contentLength();
    if (total < 0) {
        Log::Error("DownloadFile: " + url + " gave no Content-Length");
        co_return;
    }
    File file = OpenKeeping(filePath);
    if (!file) {
        Log::Error("DownloadFile: cannot open " + filePath + " for writing");
        co_return;
    }
    std::fseek(file.get(), 0, SEEK_END);
    int64_t now = ftello(file.get());
    if (now < 0) now = 0;
    Log::Info("DownloadFile: " + filePath + " holds " + std::to_string(now) + " bytes");
    if (now >= total) {
        if (callBack) callBack(now, total);
        co_return;
    }
    Log::Info("还没下载完成");
    fseeko(file.get(), now, SEEK_SET);
    const int64_t start = now;
    net::HttpOptions getOptions;
    getOptions.headers.push_back("Range: bytes=" + std::to_string(now) + "-" + std::to_string(total));
    getOptions.stallSeconds = 30;  // a transfer that stops moving ends as an error
    StopWithRoutine get{net::HttpPump::Instance().Get(url, getOptions)};
    if (get.request->IsDone() && !get.request->ok()) {
        Log::Error("DownloadFile: " + url + ": " + get.request->error());
        co_return;
    }
    // The answer's status line has the time-out to arrive in; the body then takes what it takes.
    const double getStart = clock();
    size_t index = 0;
    bool statusSeen = false;
    while (now < total && !Network::instance().Pause) {
        co_await NextFrame{};
        const net::HttpRequest& r = *get.request;
        if (!statusSeen && r.status() == 0 && !r.IsDone() && Expired(clock, getStart, timeoutSeconds)) {
            Log::Error("DownloadFile: " + url + ": no answer within the time-out");
            co_return;
        }
        if (!statusSeen && r.status() != 0) {
            statusSeen = true;
            // Only the file's bytes go into the file: an error page would damage it, and the next
            // resume would go on from the damaged length.
            if (r.status() != 200 && r.status() != 206) {
                Log::Error("DownloadFile: " + url + " answered HTTP " + std::to_string(r.status()) +
                           "; the file keeps its " + std::to_string(now) + " bytes");
                co_return;
            }
            // A server that ignores the range sends the whole file: skip what the file holds.
            if (r.status() == 200 && start > 0) index = static_cast<size_t>(start);
        }
        const std::string& bytes = r.body();
        if (bytes.size() > index) {
            // Never past the length the HEAD gave, whatever the server sends.
            const size_t n = std::min(bytes.size() - index, static_cast<size_t>(total - now));
            if (std::fwrite(bytes.data() + index, 1, n, file.get()) != n || std::fflush(file.get()) != 0) {
                Log::Error("DownloadFile: writing " + filePath + " failed");
                co_return;
            }
            now += static_cast<int64_t>(n);
            index += n;
        }
        if (callBack) callBack(now, total);
        if (now >= total) co_return;
        if (r.IsDone()) {
            Log::Error("DownloadFile: " + url + " ended at " + std::to_string(now) + " of " +
                       std::to_string(total) + " bytes" + (r.error().empty() ? "" : ": " + r.error()));
            co_return;
        }
    }
    // Paused: the file keeps what came; a later DownloadFile goes on from its length.
}

}  // namespace

void Network::DownloadFile(const std::string& url, const std::string& filePath,
                           std::function<void(int64_t now, int64_t total)> callBack) {
    if (!Config::configured) return;  // offline: nothing is sent
    KorvFW* host = GetKorvFW();
    if (!host) {
        Log::Error("DownloadFile: no scene to run the download in");
        return;
    }
    host->StartRoutine(
        Download(url, filePath, Timeout, clock ? clock : &Network::SteadySeconds, std::move(callBack)));
}

}  // namespace game::TalvikFW
