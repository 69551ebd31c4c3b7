#include "engine/core/Log.h"

#include <condition_variable>
#include <cstdio>
#include <memory>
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
// A hook is called outside the lock (it may be slow, or log); calls counts the calls under way so
// that RemoveHook can wait for them.
struct HookEntry {
    int id = 0;
    Log::Hook hook;
    bool removed = false;
    int calls = 0;
};
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::condition_variable& CallEnded() {
    static std::condition_variable cv;
    return cv;
}
std::vector<std::shared_ptr<HookEntry>>& Hooks() {
    static std::vector<std::shared_ptr<HookEntry>> hooks;
    return hooks;
}
std::function<void()>& RemoveWaitsObserver() {
    static std::function<void()> observer;
    return observer;
}
int nextId = 1;
bool consoleEnabled = true;
thread_local bool inHook = false;               // a hook that logs must not recurse into itself
thread_local HookEntry* runningHere = nullptr;  // the hook this thread is in, if any

// Marks the entries removed and waits until no other thread is inside one of them. A call on this
// thread (a hook removing itself) cannot be waited for: it is the caller, and ends when it returns.
void RemoveAndWait(std::unique_lock<std::mutex>& lock, std::vector<std::shared_ptr<HookEntry>> gone) {
    for (auto& e : gone) e->removed = true;
    auto othersInside = [&] {
        for (auto& e : gone)
            if (e->calls > (runningHere == e.get() ? 1 : 0)) return true;
        return false;
    };
    if (!othersInside()) return;
    if (RemoveWaitsObserver()) RemoveWaitsObserver()();
    CallEnded().wait(lock, [&] { return !othersInside(); });
}
}  // namespace

namespace Log {

void Write(LogType type, std::string_view message) {
    std::vector<std::shared_ptr<HookEntry>> hooks;
    {
        std::lock_guard lock(Mutex());
        if (consoleEnabled) {
            std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()),
                         message.data());
        }
        if (!inHook) hooks = Hooks();
    }
    if (inHook) return;
    // Restores this thread's state and the call count even when a hook throws.
    struct InHook {
        InHook() { inHook = true; }
        ~InHook() { inHook = false; }
    } inHookScope;
    struct Call {
        HookEntry* entry;
        explicit Call(HookEntry* e) : entry(e) { runningHere = e; }
        ~Call() {
            runningHere = nullptr;
            {
                std::lock_guard lock(Mutex());
                --entry->calls;
            }
            CallEnded().notify_all();
        }
    };
    std::string text(message);
    for (auto& h : hooks) {
        {
            std::lock_guard lock(Mutex());
            if (h->removed) continue;  // removed since the copy: RemoveHook has returned or is waiting
            ++h->calls;
        }
        Call call(h.get());
        h->hook(text, std::string(), type);
    }
}

int AddHook(Hook hook) {
    std::lock_guard lock(Mutex());
    auto entry = std::make_shared<HookEntry>();
    entry->id = nextId;
    entry->hook = std::move(hook);
    Hooks().push_back(std::move(entry));
    return nextId++;
}

void RemoveHook(int id) {
    std::unique_lock lock(Mutex());
    auto& h = Hooks();
    std::vector<std::shared_ptr<HookEntry>> gone;
    for (auto& e : h)
        if (e->id == id) gone.push_back(e);
    std::erase_if(h, [id](const std::shared_ptr<HookEntry>& e) { return e->id == id; });
    RemoveAndWait(lock, std::move(gone));
}

void ClearHooks() {
    std::unique_lock lock(Mutex());
    std::vector<std::shared_ptr<HookEntry>> gone;
    gone.swap(Hooks());
    RemoveAndWait(lock, std::move(gone));
}

void SetRemoveWaitsObserverForTests(std::function<void()> observer) {
    std::lock_guard lock(Mutex());
    RemoveWaitsObserver() = std::move(observer);
}

void SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(Mutex());
    consoleEnabled = enabled;
}

}  // namespace Log
}  // namespace eng
