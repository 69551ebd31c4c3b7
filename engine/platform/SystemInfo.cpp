#include "engine/platform/SystemInfo.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <fstream>
#include <mutex>

namespace eng::SystemInfo {

namespace {
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::string& Graphics() {
    static std::string name;
    return name;
}
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}
}  // namespace

std::string deviceName() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return u.nodename;
}

std::string deviceModel() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (in && std::getline(in, model) && !Trimmed(model).empty()) return Trimmed(model);
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return u.machine;
}

std::string operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return SDL_GetPlatform();
    return std::string(SDL_GetPlatform()) + " " + u.release + " (" + u.machine + ")";
}

std::string graphicsDeviceName() {
    std::lock_guard lock(Mutex());
    return Graphics();
}

void SetGraphicsDeviceName(const std::string& name) {
    std::lock_guard lock(Mutex());
    Graphics() = name;
}

}  // namespace eng::SystemInfo
