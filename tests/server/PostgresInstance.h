#pragma once
// A PostgreSQL cluster of the tests' own: initdb into a temporary folder, a server on a loopback
// port, stopped and removed when the test program ends. As root it runs as the "postgres" user
// (initdb refuses root). Where it cannot start at all, Available() is false and Why() says why.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <libpq-fe.h>

#include "tests/server/TestSettings.h"

namespace srvtest {

class PostgresInstance {
public:
    static PostgresInstance& Shared() {
        static PostgresInstance instance;
        return instance;
    }

    bool Available() const { return running_; }
    const std::string& Why() const { return why_; }

    std::string ConnInfo(const std::string& database = "postgres") const {
        return "host=127.0.0.1 port=" + std::to_string(port_) + " user=postgres dbname=" + database +
               " connect_timeout=5";
    }

    // A fresh, empty database; each test takes its own.
    std::string NewDatabase() {
        std::string name = "t" + std::to_string(++databases_);
        PGconn* c = PQconnectdb(ConnInfo().c_str());
        PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());
        bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        PQfinish(c);
        if (!ok) throw std::runtime_error("CREATE DATABASE failed");
        return ConnInfo(name);
    }

    ~PostgresInstance() {
        if (running_) Run(as_ + Bin("pg_ctl") + " -D " + data_ + " -m immediate -w stop >/dev/null 2>&1");
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

private:
    PostgresInstance() {
        bin_ = FindBin();
        if (bin_.empty()) {
            why_ = "PostgreSQL's initdb was not found (Debian package postgresql)";
            return;
        }
        std::string tmpl = (std::filesystem::temp_directory_path() / "qq-pg-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            why_ = "mkdtemp failed";
            return;
        }
        dir_ = tmpl;
        data_ = dir_ + "/data";
        if (geteuid() == 0) {
            passwd* pg = getpwnam("postgres");
            if (!pg) {
                why_ = "running as root and there is no postgres user to run initdb as";
                return;
            }
            if (chown(dir_.c_str(), pg->pw_uid, pg->pw_gid) != 0) {
                why_ = "cannot hand the temporary folder to the postgres user";
                return;
            }
            as_ = "runuser -u postgres -- ";
        }
        port_ = FreePort();
        std::string log = dir_ + "/initdb.log";
        if (Run(as_ + Bin("initdb") + " -D " + data_ + " -U postgres --auth=trust -E UTF8 >" + log +
                " 2>&1") != 0) {
            why_ = "initdb failed: " + Tail(log);
            return;
        }
        std::string options =
            "-p " + std::to_string(port_) + " -k " + dir_ + " -c listen_addresses=127.0.0.1";
        if (Run(as_ + Bin("pg_ctl") + " -D " + data_ + " -l " + dir_ + "/server.log -w -t 30 -o '" + options +
                "' start >/dev/null 2>&1") != 0) {
            why_ = "the PostgreSQL server did not start: " + Tail(dir_ + "/server.log");
            return;
        }
        running_ = true;
    }

    static int Run(const std::string& command) { return std::system(command.c_str()); }

    // The end of a log, for the skip message: the folder is gone when the program ends.
    static std::string Tail(const std::string& path) {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        return text.size() > 400 ? text.substr(text.size() - 400) : text;
    }

    std::string Bin(const std::string& name) const { return bin_ + "/" + name; }

    static std::string FindBin() {
        std::error_code ec;
        std::string best;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
            auto bin = entry.path() / "bin";
            if (std::filesystem::exists(bin / "initdb") && bin.string() > best) best = bin.string();
        }
        return best;
    }

    std::string bin_, dir_, data_, as_, why_;
    int port_ = 0;
    int databases_ = 0;
    bool running_ = false;
};

}  // namespace srvtest
