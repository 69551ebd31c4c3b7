#pragma once
// The server program in a process of its own, on a free loopback port, with a settings file the
// test writes; its output goes to a log file beside the settings.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <thread>

#include "tests/server/SignedClient.h"

extern char** environ;

namespace srvtest {

class ServerProcess {
public:
    // `database` is an SQLite path or a PostgreSQL connection string.
    ServerProcess(const std::string& folder, const std::string& database, const std::string& name = "server")
        : config_(folder + "/" + name + ".json"), log_(folder + "/" + name + ".log") {
        port_ = FreePort();
        std::ofstream(config_) << SettingsJson(database, port_);
    }
    ~ServerProcess() { Kill(SIGKILL); }

    // Starts the program and waits until it answers; false (with its log at hand) when it does not.
    bool Start() {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        std::string exe = QQ_SERVER_EXE;
        char* argv[] = {exe.data(), const_cast<char*>("--config"), config_.data(), nullptr};
        int rc = posix_spawn(&pid_, exe.c_str(), &files, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&files);
        if (rc != 0) return false;
        SignedClient probe = Client();
        for (int i = 0; i < 300; ++i) {
            if (probe.Post("/api/api/date.php?", {}).status == 200) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Sends `sig` and waits for the process to end.
    void Kill(int sig) {
        if (pid_ <= 0) return;
        kill(pid_, sig);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    SignedClient Client() const {
        SignedClient c(port_);
        c.UseRealClock();
        return c;
    }

    std::string Log() const {
        std::ifstream in(log_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string config_, log_;
    int port_ = 0;
    pid_t pid_ = 0;
};

}  // namespace srvtest
