#include "game/shell/EventManager.h"

#include <deque>
#include <exception>
#include <map>
#include <mutex>

namespace game {

// Main thread only.
struct EventManager::Table {
    // Shared with the snapshots of dispatches under way, which see a removal through the entry.
    std::map<std::string, std::vector<std::shared_ptr<Handler>>, std::less<>> events;
};

namespace {

constexpr int kPerFrame = 5;

// Each queue has its own lock, held for one enqueue or one dequeue.
std::mutex& NameLock() {
    static std::mutex m;
    return m;
}
std::deque<std::string>& CallList() {
    static std::deque<std::string> q;
    return q;
}
std::mutex& CallbackLock() {
    static std::mutex m;
    return m;
}
std::deque<EventManager::Callback>& MainThreadCallList() {
    static std::deque<EventManager::Callback> q;
    return q;
}

bool PopName(std::string& out) {
    std::lock_guard<std::mutex> lock(NameLock());
    if (CallList().empty()) return false;
    out = std::move(CallList().front());
    CallList().pop_front();
    return true;
}

bool PopCallback(EventManager::Callback& out) {
    std::lock_guard<std::mutex> lock(CallbackLock());
    if (MainThreadCallList().empty()) return false;
    out = std::move(MainThreadCallList().front());
    MainThreadCallList().pop_front();
    return true;
}

}  // namespace

EventManager::Table& EventManager::Events() {
    static Table table;
    return table;
}

void EventManager::Add(std::string_view eventName, Handler handler) {
    auto& events = Events().events;
    auto it = events.find(eventName);
    if (it == events.end())
        it = events.emplace(std::string(eventName), std::vector<std::shared_ptr<Handler>>{}).first;
    it->second.push_back(std::make_shared<Handler>(std::move(handler)));
}

void EventManager::RemoveFirst(std::string_view eventName, const Handler& probe) {
    auto& events = Events().events;
    auto it = events.find(eventName);
    if (it == events.end()) return;
    auto& list = it->second;
    for (auto h = list.begin(); h != list.end(); ++h) {
        if ((*h)->owner == probe.owner && probe.same((*h)->id, probe.id)) {
            (*h)->removed = true;
            list.erase(h);
            break;
        }
    }
    if (list.empty()) events.erase(it);
}

std::vector<std::shared_ptr<EventManager::Handler>> EventManager::Snapshot(std::string_view eventName) {
    auto& events = Events().events;
    auto it = events.find(eventName);
    if (it == events.end()) return {};
    return it->second;
}

void EventManager::RemoveAllEvents() {
    for (auto& [name, list] : Events().events)
        for (auto& h : list) h->removed = true;
    Events().events.clear();
}

void EventManager::MainThreadDispatchEvent(std::string_view eventName) {
    std::lock_guard<std::mutex> lock(NameLock());
    CallList().emplace_back(eventName);
}

void EventManager::Dispatch(Callback callback) {
    if (!callback) {
        eng::Log::Error("EventManager::Dispatch: an empty callback was queued; ignored");
        return;
    }
    std::lock_guard<std::mutex> lock(CallbackLock());
    MainThreadCallList().push_back(std::move(callback));
}

void EventManager::MainThreadCall() {
    // A failing item is logged and the pump goes on, so one bad item never stalls the queues.
    for (int i = 0; i < kPerFrame; ++i) {
        std::string name;
        if (!PopName(name)) break;
        eng::Log::Info("执行主线程事件：" + name);
        try {
            DispatchEvent(name);
        } catch (const std::exception& e) {
            eng::Log::Exception("EventManager::MainThreadCall: event '" + name + "' failed: " + e.what());
        } catch (...) {
            eng::Log::Exception("EventManager::MainThreadCall: event '" + name + "' failed");
        }
    }
    for (int i = 0; i < kPerFrame; ++i) {
        Callback cb;
        if (!PopCallback(cb)) break;
        try {
            cb();
        } catch (const std::exception& e) {
            eng::Log::Exception(std::string("EventManager::MainThreadCall: a queued callback failed: ") +
                                e.what());
        } catch (...) {
            eng::Log::Exception("EventManager::MainThreadCall: a queued callback failed");
        }
    }
}

bool EventManager::HasEvent(std::string_view eventName) {
    return Events().events.count(eventName) > 0;
}

int EventManager::ListenerCount(std::string_view eventName) {
    auto& events = Events().events;
    auto it = events.find(eventName);
    return it == events.end() ? 0 : static_cast<int>(it->second.size());
}

std::size_t EventManager::PendingNames() {
    std::lock_guard<std::mutex> lock(NameLock());
    return CallList().size();
}

std::size_t EventManager::PendingCallbacks() {
    std::lock_guard<std::mutex> lock(CallbackLock());
    return MainThreadCallList().size();
}

void EventManager::ResetForTests() {
    RemoveAllEvents();
    {
        std::lock_guard<std::mutex> lock(NameLock());
        CallList().clear();
    }
    std::deque<Callback> drop;  // destroyed outside the lock
    {
        std::lock_guard<std::mutex> lock(CallbackLock());
        drop.swap(MainThreadCallList());
    }
}

}  // namespace game
