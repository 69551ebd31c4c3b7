#pragma once
// Frame time and the wall clock. Both are replaceable: tests and input scripts run on a fixed
// step and a fixed date.
#include <cstdint>
#include <functional>

namespace eng::Time {

float deltaTime();              // seconds the current frame advanced
double time();                  // engine seconds since the clock started
int64_t frameCount();           // frames begun
double realtimeSinceStartup();  // real seconds, whatever the step

// Every frame advances by exactly dt seconds (0 restores real time).
void SetFixedStep(double dt);
double fixedStep();
// Called once at the start of every frame by the scene.
void BeginFrame();
// Back to time 0, frame 0, real time and the real wall clock.
void Reset();

// Whole seconds since 1970-01-01 00:00:00 UTC.
int64_t UnixSeconds();
// The same clock to the nanosecond, from one reading (a set wall clock gives whole seconds).
int64_t UnixNanoseconds();
void SetWallClock(std::function<int64_t()> clock);  // null restores the system clock

}  // namespace eng::Time
