#include "engine/platform/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/SmallFile.h"

namespace eng::Prefs {

namespace {

using nlohmann::json;

struct Store {
    std::mutex mutex;
    json data = json::object();
    std::string file;  // the file `data` was read from; empty: not loaded
};

Store& S() {
    static Store s;
    return s;
}

std::string Errno() {
    return std::strerror(errno);
}

// The preferences are a few keys; a larger file is not ours.
constexpr size_t kMaxBytes = 1u << 20;

json ReadFile(const std::string& file) {
    const SmallFile read = ReadSmallFile(file, kMaxBytes);
    if (read.status == SmallFile::Status::Missing) return json::object();
    if (read.status != SmallFile::Status::Ok) {
        Log::Error("Prefs: " + read.error + "; starting with no preferences");
        return json::object();
    }
    json parsed = json::parse(read.bytes, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        // Kept aside rather than overwritten by the next Set, so the data can still be looked at.
        std::string aside = file + ".corrupt";
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        Log::Error("Prefs: '" + file + "' is not a JSON object; starting with no preferences" +
                   (ec ? std::string() : " (moved to '" + aside + "')"));
        return json::object();
    }
    return parsed;
}

// Caller holds the mutex. Reloads when the data folder has moved since the last read.
json& Data() {
    auto& s = S();
    std::string file = Application::persistentDataPath() + "/prefs.json";
    if (s.file != file) {
        s.data = ReadFile(file);
        s.file = file;
    }
    return s.data;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A temp file, synced, then renamed over the old one: a crash leaves the old or the new file,
// never half of one. Caller holds the mutex.
void Write() {
    auto& s = S();
    std::string text;
    try {
        text = s.data.dump(1, '\t', false, json::error_handler_t::replace);
    } catch (const std::exception& e) {
        Log::Error(std::string("Prefs: cannot serialise the preferences: ") + e.what());
        return;
    }
    std::string tmp = s.file + ".tmp";
    // Whatever else lies at the temporary name is refused: a FIFO would hold the open until some
    // reader came (O_NONBLOCK makes it fail at once), a link would send the write elsewhere.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
    if (fd < 0) {
        Log::Error("Prefs: cannot write '" + tmp + "': " + Errno());
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Log::Error("Prefs: '" + tmp + "' is not a regular file; the preferences are not saved");
        ::close(fd);
        return;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    std::string why = ok ? std::string() : Errno();
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = Errno();
    }
    if (ok && std::rename(tmp.c_str(), s.file.c_str()) != 0) {
        ok = false;
        why = Errno();
    }
    if (!ok) {
        Log::Error("Prefs: cannot save '" + s.file + "': " + why);
        std::remove(tmp.c_str());
        return;
    }
    // The rename itself is only durable once the folder is synced.
    std::string dir = std::filesystem::path(s.file).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

template <class T>
void Put(const std::string& key, T value) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    Data()[key] = std::move(value);
    Write();
}

}  // namespace

int GetInt(const std::string& key, int def) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    auto& d = Data();
    auto it = d.find(key);
    if (it == d.end() || !it->is_number_integer()) return def;
    // A hand-edited file may hold a number wider than int.
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        return v <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v) : def;
    }
    auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(v);
}

void SetInt(const std::string& key, int value) {
    Put(key, value);
}

float GetFloat(const std::string& key, float def) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    auto& d = Data();
    auto it = d.find(key);
    if (it == d.end() || !it->is_number()) return def;
    // A hand-edited file may hold a number no float can hold (1e39); converting it is undefined.
    if (it->is_number_float() && !(std::fabs(it->get<double>()) <= std::numeric_limits<float>::max())) {
        Log::Error("Prefs: '" + key + "' holds " + it->dump() +
                   ", outside the float range; using the default");
        return def;
    }
    return it->get<float>();
}

void SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("Prefs::SetFloat: '" + key + "' cannot hold a non-finite value; not stored");
        return;
    }
    Put(key, value);
}

std::string GetString(const std::string& key, const std::string& def) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    auto& d = Data();
    auto it = d.find(key);
    if (it == d.end() || !it->is_string()) return def;
    return it->get<std::string>();
}

void SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

bool HasKey(const std::string& key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return Data().contains(key);
}

void DeleteKey(const std::string& key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (Data().erase(key) > 0) Write();
}

void DeleteAll() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    Data();
    s.data = json::object();
    Write();
}

void Save() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    Data();
    Write();
}

void Reload() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.file.clear();
    s.data = json::object();
}

}  // namespace eng::Prefs
