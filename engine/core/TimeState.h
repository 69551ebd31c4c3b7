#pragma once
// The clock of one program run: its frame time, frame count, fixed step and wall clock. The app
// owns one from its start to its teardown and Time:: reads the newest one alive, so a set step or
// wall clock ends with the run. With none alive (tools, unit tests without an app) Time:: reads the
// process's own. Defined with the Time functions (Time.cpp).
#include <memory>

namespace eng {

class TimeState {
public:
    TimeState();  // time 0, frame 0, real time, the system's wall clock
    ~TimeState();
    TimeState(const TimeState&) = delete;
    TimeState& operator=(const TimeState&) = delete;

    struct Data;

private:
    std::unique_ptr<Data> data_;
};

}  // namespace eng
