#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/TimeState.h"

namespace eng::Time {

namespace {
using Clock = std::chrono::steady_clock;
const Clock::time_point processStart = Clock::now();
struct State {
    double time = 0;
    float delta = 0;
    int64_t frames = 0;
    double fixed = 0;
    bool hasLast = false;
    Clock::time_point last;
    std::function<int64_t()> wall;
};
// The runs' clocks alive, newest last (an app owns each).
std::vector<State*>& Runs() {
    static std::vector<State*> runs;
    return runs;
}
State& S() {
    auto& runs = Runs();
    if (!runs.empty()) return *runs.back();
    static State process;
    return process;
}
}  // namespace

float deltaTime() {
    return S().delta;
}
double time() {
    return S().time;
}
int64_t frameCount() {
    return S().frames;
}
double realtimeSinceStartup() {
    return std::chrono::duration<double>(Clock::now() - processStart).count();
}
void SetFixedStep(double dt) {
    S().fixed = dt > 0 ? dt : 0;
}
double fixedStep() {
    return S().fixed;
}

void BeginFrame() {
    auto& s = S();
    auto now = Clock::now();
    double dt;
    if (s.fixed > 0) {
        dt = s.fixed;
    } else if (!s.hasLast) {
        dt = 0;
    } else {
        // A stall (a debugger, a slow load) must not teleport every animation.
        dt = std::min(std::chrono::duration<double>(now - s.last).count(), 0.1);
    }
    s.last = now;
    s.hasLast = true;
    s.delta = static_cast<float>(dt);
    s.time += dt;
    ++s.frames;
}

void Reset() {
    auto& s = S();
    s = State{};
}

int64_t UnixSeconds() {
    auto& s = S();
    if (s.wall) return s.wall();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int64_t UnixNanoseconds() {
    auto& s = S();
    if (s.wall) return s.wall() * 1000000000;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void SetWallClock(std::function<int64_t()> clock) {
    S().wall = std::move(clock);
}

}  // namespace eng::Time

namespace eng {

struct TimeState::Data : Time::State {};

TimeState::TimeState() : data_(std::make_unique<Data>()) {
    Time::Runs().push_back(data_.get());
}

TimeState::~TimeState() {
    auto& runs = Time::Runs();
    runs.erase(std::remove(runs.begin(), runs.end(), data_.get()), runs.end());
}

}  // namespace eng
