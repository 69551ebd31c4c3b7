#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("routine: ") + e.what());
    } catch (...) {
        Log::Exception("routine: unknown exception");
    }
}

std::suspend_always Routine::promise_type::WaitOn(int n) {
    // Counted in frames begun, so a routine started in the middle of a frame still waits a whole one.
    wait = Wait::Frames;
    resumeFrame = Time::frameCount() + (n > 0 ? n : 0);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::Seconds;
    until = Time::time() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine r) {
    wait = Wait::Child;
    child = r.release();
    return {};
}

namespace {
// Runs h until its next wait; starts a fresh child at once, as a direct call would.
void ResumeNow(Routine::handle_type h, double now) {
    h.promise().wait = Routine::promise_type::Wait::None;
    h.resume();
    auto& p = h.promise();
    if (!h.done() && p.wait == Routine::promise_type::Wait::Child && p.child) {
        if (Routine::Step(p.child, now)) {
            Routine::Destroy(std::exchange(p.child, {}));
            ResumeNow(h, now);
        }
    }
}
}  // namespace

void Routine::Destroy(handle_type h) {
    if (!h) return;
    if (auto child = std::exchange(h.promise().child, {})) Destroy(child);
    h.destroy();
}

bool Routine::Step(handle_type h, double now) {
    if (h.done()) return true;
    auto& p = h.promise();
    using W = promise_type::Wait;
    bool ready = false;
    switch (p.wait) {
        case W::None:
            ready = true;
            break;
        case W::Frames:
            ready = Time::frameCount() >= p.resumeFrame;
            break;
        case W::Seconds:
            ready = now >= p.until;
            break;
        case W::Until:
            ready = !p.done || p.done();
            break;
        case W::Child:
            if (!p.child || Step(p.child, now)) {
                Destroy(std::exchange(p.child, {}));
                ready = true;
            }
            break;
    }
    if (ready) ResumeNow(h, now);
    return h.done();
}

}  // namespace eng
