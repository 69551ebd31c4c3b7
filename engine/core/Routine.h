#pragma once
// Per-frame routines as C++20 coroutines, hosted by a component:
//
//   Routine Blink(Handle<Image> img) {
//       for (;;) { co_await WaitForSeconds(0.5); if (img) img->SetEnabled(!img->enabled()); }
//   }
//   host->StartRoutine(Blink(img));
//
// A routine runs at once up to its first wait, then resumes in the frame's routine step when its
// wait is over. It ends when it returns, when stopped, and when its host is disabled, deactivated
// or destroyed. A wait may be another Routine (the caller resumes when it finishes) or any object
// with a `bool IsDone() const` (an HTTP request, say).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

struct NextFrame {};
struct WaitFrames {
    int frames;
};
struct WaitForSeconds {
    double seconds;
};
struct WaitUntil {
    std::function<bool()> done;
};

class Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct promise_type {
        enum class Wait { None, Frames, Seconds, Until, Child };
        Wait wait = Wait::None;
        int64_t resumeFrame = 0;  // Frames: the frame it resumes in
        bool running = false;     // on the stack now (its host may not free it)
        bool stopped = false;     // stopped while running: freed once it yields
        double until = 0;
        std::function<bool()> done;
        handle_type child;

        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame) { return WaitOn(1); }
        std::suspend_always await_transform(WaitFrames w) { return WaitOn(w.frames); }
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitUntil w) {
            wait = Wait::Until;
            done = std::move(w.done);
            return {};
        }
        std::suspend_always await_transform(Routine r);
        template <class Op>
        requires requires(const Op& op) {
            { op.IsDone() } -> std::convertible_to<bool>;
        }
        std::suspend_always await_transform(const Op& op) {
            wait = Wait::Until;
            done = [&op] { return op.IsDone(); };
            return {};
        }
        template <class Op>
        requires requires(const Op& op) {
            { op->IsDone() } -> std::convertible_to<bool>;
        }
        std::suspend_always await_transform(const Op& op) {
            wait = Wait::Until;
            done = [op] { return op->IsDone(); };
            return {};
        }

    private:
        std::suspend_always WaitOn(int n);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) Destroy(h_);
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) Destroy(h_);
    }
    bool valid() const { return static_cast<bool>(h_); }
    handle_type release() { return std::exchange(h_, {}); }

    // Advances a routine by one step of the frame: resumes it (or its innermost child) when its
    // wait is over. Returns true once it has finished.
    static bool Step(handle_type h, double now);
    // Destroys a routine frame and the child it waits on.
    static void Destroy(handle_type h);

private:
    explicit Routine(handle_type h) : h_(h) {}
    handle_type h_;
};

}  // namespace eng
