// quirkquest-server: the game's reference server. Reads the settings file it shares with the game.
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/core/Log.h"
#include "server/src/ServerApp.h"

namespace {

constexpr const char* kUsage =
    "usage: quirkquest-server --config FILE [--new-config]\n"
    "  --config FILE   the settings file shared with the game (its \"server\" member is the server's own)\n"
    "  --new-config    when FILE is missing, write one with a fresh random key and loopback URLs first\n";

bool WriteFresh(const std::string& path) {
    std::error_code ec;
    auto dir = std::filesystem::path(path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << srv::Settings::Fresh(18620);
    out.close();
    if (!out) return false;
    // It holds the signing key: readable by its owner only.
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string config;
    bool fresh = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--config" && i + 1 < argc)
            config = argv[++i];
        else if (arg == "--new-config")
            fresh = true;
        else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (config.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    // The settings hold the key and the database holds secrets: neither is for other users to read.
    umask(077);
    if (fresh && !std::filesystem::exists(config)) {
        if (!WriteFresh(config)) {
            eng::Log::Error("server: cannot write the settings file " + config);
            return 1;
        }
        eng::Log::Info("server: wrote new settings with a fresh key to " + config);
    }
    std::string error;
    auto settings = srv::Settings::Load(config, error);
    if (!settings) {
        eng::Log::Error("server: " + config + ": " + error);
        return 1;
    }

    // The signals are taken by one thread that stops the server cleanly.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    std::unique_ptr<srv::Store> store;
    try {
        store = srv::Store::Open(*settings);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("server: cannot open the store: ") + e.what());
        return 1;
    }
    bool postgres = srv::Settings::IsPostgres(settings->database);
    std::string where = postgres ? "PostgreSQL" : "SQLite " + settings->database;
    srv::ServerApp app(std::move(*settings), std::move(store));
    if (!app.Bind()) return 1;
    std::string ports;
    for (int p : app.Ports()) ports += " " + std::to_string(p);
    auto counts = app.GetStore().Counts();
    eng::Log::Info("server: listening on port" + ports + "; store " + where + " (" +
                   std::to_string(counts["accounts"]) + " accounts, " + std::to_string(counts["saves"]) +
                   " saves); key set");

    std::thread waiter([&] {
        int sig = 0;
        sigwait(&signals, &sig);
        eng::Log::Info("server: stopping");
        app.Stop();
    });
    app.Run();
    waiter.join();
    return 0;
}
