#pragma once
// The static named-event bus: name -> handlers in the order added, plus two lock-guarded queues
// that carry names and callbacks from other threads onto the main thread, where the controller
// pumps a few of each per frame.
//
// A listener is identified by its owner and its handler (a member function, a free function, or a
// lambda under an explicit key), so adding the same pair twice runs it twice and needs two
// removals. Handlers take 0 to 3 arguments; a dispatch passes values of exactly those (decayed)
// types. A handler's exception ends that dispatch and goes to the dispatcher.
#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"

namespace game {

class EventManager {
public:
    using Callback = std::function<void()>;

    // Member handlers: AddEvent(EventName::InitStage, this, &UIMain::InitStage).
    template <class C, class... A>
    requires(sizeof...(A) <= 3) static void AddEvent(std::string_view eventName, C* owner,
                                                     void (C::*handler)(A...)) {
        AddMember(eventName, owner, handler, [owner, handler](A... a) { (owner->*handler)(a...); });
    }
    template <class C, class... A>
    requires(sizeof...(A) <= 3) static void AddEvent(std::string_view eventName, C* owner,
                                                     void (C::*handler)(A...) const) {
        AddMember(eventName, owner, handler, [owner, handler](A... a) { (owner->*handler)(a...); });
    }
    // Free-function handlers.
    template <class... A>
    requires(sizeof...(A) <= 3) static void AddEvent(std::string_view eventName, void (*handler)(A...)) {
        Add(eventName, MakeHandler<A...>(nullptr, {}, handler, std::function<void(A...)>(handler)));
    }
    // Lambdas under an owner and a key: AddEvent<double>(name, this, "onLevel", [](double) {}).
    template <class... A, class F>
    requires(sizeof...(A) <= 3) static void AddEvent(std::string_view eventName, const void* owner,
                                                     std::string_view key, F&& handler) {
        Add(eventName, MakeHandler<A...>(owner, {}, std::string(key),
                                         std::function<void(A...)>(std::forward<F>(handler))));
    }

    template <class C, class... A>
    static void RemoveEvent(std::string_view eventName, C* owner, void (C::*handler)(A...)) {
        Remove(eventName, owner, handler);
    }
    template <class C, class... A>
    static void RemoveEvent(std::string_view eventName, C* owner, void (C::*handler)(A...) const) {
        Remove(eventName, owner, handler);
    }
    template <class... A>
    static void RemoveEvent(std::string_view eventName, void (*handler)(A...)) {
        Remove(eventName, static_cast<const void*>(nullptr), handler);
    }
    static void RemoveEvent(std::string_view eventName, const void* owner, std::string_view key) {
        Remove(eventName, owner, std::string(key));
    }

    static void RemoveAllEvents();

    // Calls every handler of eventName in order; nothing when it has none.
    template <class... T>
    requires(sizeof...(T) <= 3) static void DispatchEvent(std::string_view eventName, T&&... args) {
        using Fn = std::function<void(const std::decay_t<T>&...)>;
        // A snapshot, so handlers added meanwhile wait for the next dispatch; one removed meanwhile
        // is marked and skipped here (its owner may be gone by now, properly unsubscribed).
        for (const std::shared_ptr<Handler>& entry : Snapshot(eventName)) {
            const Handler& h = *entry;
            if (h.removed) continue;
            if (h.tracked && !h.life) {
                eng::Log::Error("EventManager::DispatchEvent: a listener of '" + std::string(eventName) +
                                "' was destroyed without RemoveEvent; skipped");
                continue;
            }
            const Fn* fn = std::any_cast<Fn>(&h.fn);
            if (!fn) {
                eng::Log::Error("EventManager::DispatchEvent: a listener of '" + std::string(eventName) +
                                "' takes other arguments than the dispatch passes; dispatch ended");
                return;
            }
            (*fn)(args...);
        }
    }

    // May be called from any thread.
    static void MainThreadDispatchEvent(std::string_view eventName);
    static void Dispatch(Callback callback);
    // The per-frame pump: up to 5 queued names, then up to 5 queued callbacks.
    static void MainThreadCall();

    // Inspection for tests and diagnostics.
    static bool HasEvent(std::string_view eventName);
    static int ListenerCount(std::string_view eventName);
    static std::size_t PendingNames();
    static std::size_t PendingCallbacks();

    static void ResetForTests();

private:
    struct Handler {
        const void* owner = nullptr;
        eng::Handle<eng::Object> life;  // set for owners that are scene objects
        bool tracked = false;
        std::any id;  // member or function pointer, or a key string
        bool (*same)(const std::any&, const std::any&) = nullptr;
        std::any fn;           // std::function<void(const Args&...)>
        bool removed = false;  // set by RemoveEvent, seen by dispatches already under way
    };

    template <class P>
    static bool SameId(const std::any& a, const std::any& b) {
        const P* pa = std::any_cast<P>(&a);
        const P* pb = std::any_cast<P>(&b);
        return pa && pb && *pa == *pb;
    }

    template <class... A, class Id>
    static Handler MakeHandler(const void* owner, eng::Handle<eng::Object> life, Id id,
                               std::function<void(A...)> call) {
        Handler h;
        h.owner = owner;
        h.tracked = static_cast<bool>(life);
        h.life = std::move(life);
        h.id = std::move(id);
        h.same = &SameId<Id>;
        h.fn = std::function<void(const std::decay_t<A>&...)>(
            [call = std::move(call)](const std::decay_t<A>&... a) { call(a...); });
        return h;
    }

    template <class C, class M, class F>
    static void AddMember(std::string_view eventName, C* owner, M handler, F call) {
        eng::Handle<eng::Object> life;
        if constexpr (std::is_base_of_v<eng::Object, C>)
            life = eng::Handle<eng::Object>(static_cast<eng::Object*>(owner));
        Add(eventName, MakeHandlerFor(owner, std::move(life), handler, std::move(call)));
    }
    template <class C, class R, class... A, class F>
    static Handler MakeHandlerFor(C* owner, eng::Handle<eng::Object> life, R (C::*m)(A...), F call) {
        return MakeHandler<A...>(static_cast<const void*>(owner), std::move(life), m,
                                 std::function<void(A...)>(std::move(call)));
    }
    template <class C, class R, class... A, class F>
    static Handler MakeHandlerFor(C* owner, eng::Handle<eng::Object> life, R (C::*m)(A...) const, F call) {
        return MakeHandler<A...>(static_cast<const void*>(owner), std::move(life), m,
                                 std::function<void(A...)>(std::move(call)));
    }

    template <class Id>
    static void Remove(std::string_view eventName, const void* owner, Id id) {
        Handler probe;
        probe.owner = owner;
        probe.id = std::move(id);
        probe.same = &SameId<Id>;
        RemoveFirst(eventName, probe);
    }

    struct Table;
    static Table& Events();
    static void Add(std::string_view eventName, Handler handler);
    static void RemoveFirst(std::string_view eventName, const Handler& probe);
    static std::vector<std::shared_ptr<Handler>> Snapshot(std::string_view eventName);
};

}  // namespace game
