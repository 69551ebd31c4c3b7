/*
 * Prints each message under a lock, then passes it to a copy of the hook list with the lock
 * released, so a hook may log or change the hooks without deadlock. The console switch and the
 * hook list share that one mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

namespace {
struct HookEntry {
    int id;
    Log::Hook hook;
};
// Built on first use, so logging works even during static initialisation.
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::vector<HookEntry>& Hooks() {
    static std::vector<HookEntry> hooks;
    return hooks;
}
int nextId = 1;
bool consoleEnabled = true;
thread_local bool inHook = false;  // a hook that logs must not recurse into itself
}  // namespace

namespace Log {

void Write(LogType type, std::string_view message) {
    std::vector<HookEntry> hooks;
    {
        std::lock_guard lock(Mutex());
        if (consoleEnabled) {
            std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()),
                         message.data());
        }
        hooks = Hooks();
    }
    // A message logged from inside a hook is printed but reaches no hook. The flag is per thread,
    // so other threads' messages still do.
    if (inHook) return;
    inHook = true;
    std::string text(message);
    for (auto& h : hooks) h.hook(text, std::string(), type);
    inHook = false;
}

int AddHook(Hook hook) {
    std::lock_guard lock(Mutex());
    Hooks().push_back({nextId, std::move(hook)});
    return nextId++;
}

// An unknown id does nothing. A Write that has already copied the list may still call the removed
// hook.
void RemoveHook(int id) {
    std::lock_guard lock(Mutex());
    auto& h = Hooks();
    std::erase_if(h, [id](const HookEntry& e) { return e.id == id; });
}

void ClearHooks() {
    std::lock_guard lock(Mutex());
    Hooks().clear();
}

void SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(Mutex());
    consoleEnabled = enabled;
}

}  // namespace Log
}  // namespace eng
