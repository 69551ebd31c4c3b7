#pragma once
// The input of one program run: its touches, keys, text, scrolls and pinch. The app owns one from
// its start to its teardown and Input:: reads the newest one alive, so whatever a run leaves held
// ends with it. With none alive (tools, unit tests without an app) Input:: reads the process's own.
// Defined with the Input functions (Input.cpp).
#include <memory>

namespace eng {

class InputState {
public:
    InputState();  // no touches, no keys, screen size 0 until Input::SetScreenSize
    ~InputState();
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    struct Data;

private:
    std::unique_ptr<Data> data_;
};

}  // namespace eng
