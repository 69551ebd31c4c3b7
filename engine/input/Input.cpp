#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/platform/Application.h"

namespace eng::Input {

namespace {

constexpr float kPinchStartDistance = 200;  // px between the synthetic fingers at the start
constexpr float kPinchStepFactor = 1.1f;
constexpr double kPinchEndPause = 0.25;
constexpr float kGestureDistPerStep = 0.02f;  // a trackpad's normalised pinch per wheel step

struct Finger {
    Touch touch;
    Vec2 frameStart;  // where it was when the frame began, for deltaPosition
};

struct Pinch {
    bool active = false;
    Vec2 center;
    float distance = kPinchStartDistance;
    float pendingFactor = 1;  // steps taken in the frame the fingers began, applied next frame
    double lastStep = 0;
};

struct State {
    int width = 0, height = 0;
    std::vector<Finger> fingers;
    std::vector<Touch> view;  // what touches() returns
    // Presses of a finger that already ended this frame, shown next frame; a release that follows
    // such a press in the same frame is kept with it (a fast double click in a slow frame).
    struct PendingPress {
        int id;
        Vec2 down;
        bool released = false;
        Vec2 up;
    };
    std::vector<PendingPress> pending;
    std::map<SDL_FingerID, int> sdlFingers;  // SDL's touch ids to ours
    bool mouseHeld = false;                  // finger 0 is held by the real left button
    Vec2 mouse;
    Pinch pinch;
    std::array<bool, static_cast<size_t>(Key::Count)> held{}, down{};
    std::string text;
    std::vector<ScrollEvent> scrolls;
    bool quit = false;
};

// The runs' states alive, newest last (an app owns each).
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

void Rebuild() {
    auto& s = S();
    s.view.clear();
    for (auto& f : s.fingers) s.view.push_back(f.touch);
}

Finger* FindFinger(int id) {
    for (auto& f : S().fingers)
        if (f.touch.fingerId == id) return &f;
    return nullptr;
}

bool IsOver(const Finger& f) {
    return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
}

void Down(int id, Vec2 p) {
    auto& s = S();
    if (Finger* f = FindFinger(id)) {
        // Released and pressed again in one frame: the new press shows next frame, so both are seen.
        if (IsOver(*f)) {
            s.pending.push_back({id, p});
            return;
        }
        f->touch.position = p;  // already down: a repeated press is only a move
        if (f->touch.phase != TouchPhase::Began) f->touch.phase = TouchPhase::Moved;
        f->touch.deltaPosition = p - f->frameStart;
    } else {
        s.fingers.push_back({Touch{id, p, {0, 0}, TouchPhase::Began}, p});
    }
    Rebuild();
}

bool Move(int id, Vec2 p) {
    Finger* f = FindFinger(id);
    if (!f || IsOver(*f)) return false;
    f->touch.position = p;
    f->touch.deltaPosition = p - f->frameStart;
    // A touch keeps Began for its whole first frame, as touch screens report it.
    if (f->touch.phase != TouchPhase::Began && !(p == f->frameStart)) f->touch.phase = TouchPhase::Moved;
    Rebuild();
    return true;
}

bool Up(int id, Vec2 p) {
    Finger* f = FindFinger(id);
    if (f && IsOver(*f)) {
        for (auto it = S().pending.rbegin(); it != S().pending.rend(); ++it)
            if (it->id == id && !it->released) {
                it->released = true;
                it->up = p;
                return true;
            }
    }
    if (!f || IsOver(*f)) return false;
    f->touch.position = p;
    f->touch.deltaPosition = p - f->frameStart;
    f->touch.phase = TouchPhase::Ended;
    Rebuild();
    return true;
}

Vec2 ToScreen(float x, float y) {
    return {x, static_cast<float>(S().height) - y};
}

void PlacePinchFingers() {
    auto& p = S().pinch;
    Vec2 half{p.distance / 2, 0};
    Move(kPinchFingerA, p.center - half);
    Move(kPinchFingerB, p.center + half);
}

void PinchStep(Vec2 at, float steps) {
    auto& s = S();
    auto& p = s.pinch;
    if (steps == 0 || !std::isfinite(steps)) return;
    float factor = std::pow(kPinchStepFactor, steps);
    if (!p.active) {
        // A held button or a script's own pinch owns the fingers: the wheel waits.
        if (s.mouseHeld || FindFinger(kPinchFingerA) || FindFinger(kPinchFingerB)) return;
        p = Pinch{true, at, kPinchStartDistance, factor, Time::time()};
        Vec2 half{p.distance / 2, 0};
        Down(kPinchFingerA, at - half);
        Down(kPinchFingerB, at + half);
        for (int id : {kPinchFingerA, kPinchFingerB})
            if (Finger* f = FindFinger(id)) f->touch.synthetic = true;
        Rebuild();
        return;
    }
    p.lastStep = Time::time();
    Finger* a = FindFinger(kPinchFingerA);
    if (a && a->touch.phase == TouchPhase::Began) {
        p.pendingFactor *= factor;
        return;
    }
    p.distance = std::max(1.f, p.distance * factor);
    PlacePinchFingers();
}

void AdvancePinch() {
    auto& s = S();
    auto& p = s.pinch;
    if (!p.active) return;
    if (!FindFinger(kPinchFingerA) || !FindFinger(kPinchFingerB)) {
        p.active = false;  // someone released them by hand
        return;
    }
    if (p.pendingFactor != 1) {
        p.distance = std::max(1.f, p.distance * p.pendingFactor);
        p.pendingFactor = 1;
        PlacePinchFingers();
        return;
    }
    if (Time::time() - p.lastStep + 1e-9 >= kPinchEndPause) {
        Vec2 half{p.distance / 2, 0};
        Up(kPinchFingerA, p.center - half);
        Up(kPinchFingerB, p.center + half);
        p.active = false;
    }
}

// Our ids for real fingers: small, never the mouse's 0 nor the synthetic pinch's.
int AllocFingerId() {
    for (int id = 1;; ++id) {
        if (id == kPinchFingerA || id == kPinchFingerB) continue;
        bool used = FindFinger(id) != nullptr;
        for (auto& [sdl, ours] : S().sdlFingers) used = used || ours == id;
        if (!used) return id;
    }
}

bool MapKey(SDL_Keycode code, Key& out) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            out = Key::Back;
            return true;
        case SDLK_TAB:
            out = Key::Tab;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = Key::Return;
            return true;
        case SDLK_BACKSPACE:
            out = Key::Backspace;
            return true;
        case SDLK_F1:
            out = Key::F1;
            return true;
        case SDLK_F2:
            out = Key::F2;
            return true;
        case SDLK_F3:
            out = Key::F3;
            return true;
        case SDLK_F4:
            out = Key::F4;
            return true;
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        default:
            return false;
    }
}

size_t KeyIndex(Key k) {
    return static_cast<size_t>(k);
}
bool ValidKey(Key k) {
    return k >= Key::Back && k < Key::Count;
}

Vec2 FingerPoint(const SDL_TouchFingerEvent& f) {
    auto& s = S();
    return ToScreen(f.x * static_cast<float>(s.width), f.y * static_cast<float>(s.height));
}

}  // namespace

void BeginFrame() {
    auto& s = S();
    std::erase_if(s.fingers, [](const Finger& f) { return IsOver(f); });
    for (auto& f : s.fingers) {
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = {0, 0};
        f.frameStart = f.touch.position;
    }
    auto pending = std::move(s.pending);
    s.pending.clear();
    for (auto& press : pending) {
        Down(press.id, press.down);
        if (press.released) Up(press.id, press.up);  // pressed and released in one frame: a tap
    }
    AdvancePinch();
    s.down.fill(false);
    s.text.clear();
    s.scrolls.clear();
    Rebuild();
}

bool ProcessEvent(const SDL_Event& e) {
    auto& s = S();
    switch (e.type) {
        case SDL_QUIT:
            s.quit = true;
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                s.quit = true;
                return false;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) s.held.fill(false);  // no stuck keys
            // A minimised window is the desktop's "sent to the background".
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::NotifyPause(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) Application::NotifyPause(false);
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            Application::NotifyPause(true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::NotifyPause(false);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            s.mouse = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            s.mouseHeld = true;
            Down(0, s.mouse);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            s.mouse = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (s.mouseHeld) Up(0, s.mouse);
            s.mouseHeld = false;
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            s.mouse = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (s.mouseHeld) Move(0, s.mouse);
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            PinchStep(s.mouse, steps);
            return true;
        }
        case SDL_MULTIGESTURE: {
            // Only a trackpad's gesture: on a touch screen the real fingers already pinch.
            bool realFingers = std::any_of(s.fingers.begin(), s.fingers.end(), [](const Finger& f) {
                int id = f.touch.fingerId;
                return id != 0 && id != kPinchFingerA && id != kPinchFingerB;
            });
            if (!realFingers) PinchStep(s.mouse, e.mgesture.dDist / kGestureDistPerStep);
            return true;
        }
        case SDL_FINGERDOWN: {
            if (s.sdlFingers.count(e.tfinger.fingerId)) return true;  // a repeat; the finger is down
            int id = AllocFingerId();
            s.sdlFingers[e.tfinger.fingerId] = id;
            Down(id, FingerPoint(e.tfinger));
            return true;
        }
        case SDL_FINGERMOTION: {
            auto it = s.sdlFingers.find(e.tfinger.fingerId);
            if (it != s.sdlFingers.end()) Move(it->second, FingerPoint(e.tfinger));
            return true;
        }
        case SDL_FINGERUP: {
            auto it = s.sdlFingers.find(e.tfinger.fingerId);
            if (it == s.sdlFingers.end()) return true;
            Up(it->second, FingerPoint(e.tfinger));
            s.sdlFingers.erase(it);
            return true;
        }
        case SDL_KEYDOWN: {
            Key k;
            const Uint16 mod = e.key.keysym.mod;
            const bool paste = (e.key.keysym.sym == SDLK_v && (mod & (KMOD_CTRL | KMOD_GUI)) != 0) ||
                               (e.key.keysym.sym == SDLK_INSERT && (mod & KMOD_SHIFT) != 0);
            if (paste) {
                // Held down, it pastes again with the key's repeats, as desktop fields do.
                s.down[KeyIndex(Key::Paste)] = true;
                return true;
            }
            if (!MapKey(e.key.keysym.sym, k)) return true;
            if (!e.key.repeat) s.down[KeyIndex(k)] = true;
            s.held[KeyIndex(k)] = true;
            return true;
        }
        case SDL_KEYUP: {
            Key k;
            if (MapKey(e.key.keysym.sym, k)) s.held[KeyIndex(k)] = false;
            return true;
        }
        case SDL_TEXTINPUT:
            s.text += e.text.text;
            return true;
        default:
            return true;
    }
}

void SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Input::SetScreenSize: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    S().width = width;
    S().height = height;
}

int touchCount() {
    return static_cast<int>(S().view.size());
}

Touch GetTouch(int index) {
    auto& v = S().view;
    if (index < 0 || index >= static_cast<int>(v.size())) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " out of range (" +
                   std::to_string(v.size()) + " touches)");
        return {};
    }
    return v[static_cast<size_t>(index)];
}

const std::vector<Touch>& touches() {
    return S().view;
}

bool GetKeyDown(Key key) {
    return ValidKey(key) && S().down[KeyIndex(key)];
}
bool GetKey(Key key) {
    return ValidKey(key) && S().held[KeyIndex(key)];
}
bool quitRequested() {
    return S().quit;
}
const std::string& inputString() {
    return S().text;
}

std::string clipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return {};
    char* raw = SDL_GetClipboardText();
    if (!raw) {
        Log::Error(std::string("Input::clipboardText: the clipboard cannot be read: ") + SDL_GetError());
        return {};
    }
    std::string text = raw;
    SDL_free(raw);
    return text;
}

void InjectPointerDown(int id, Vec2 screen) {
    Down(id, screen);
}

void InjectPointerMove(int id, Vec2 screen) {
    if (!Move(id, screen))
        Log::Error("Input::InjectPointerMove: pointer " + std::to_string(id) + " is not down");
}

void InjectPointerUp(int id, Vec2 screen) {
    if (!Up(id, screen)) Log::Error("Input::InjectPointerUp: pointer " + std::to_string(id) + " is not down");
}

void InjectKey(Key key) {
    if (!ValidKey(key)) {
        Log::Error("Input::InjectKey: not a key");
        return;
    }
    S().down[KeyIndex(key)] = true;  // a tap: down this frame, never held
}

void InjectText(const std::string& utf8) {
    S().text += utf8;
}

void InjectWheel(Vec2 screen, float steps) {
    S().mouse = screen;
    PinchStep(screen, steps);
}

void InjectScroll(Vec2 screen, float lines) {
    if (!std::isfinite(lines)) {
        Log::Error("Input::InjectScroll: the amount is not a number");
        return;
    }
    S().scrolls.push_back({screen, lines});
}

const std::vector<ScrollEvent>& scrollEvents() {
    return S().scrolls;
}

void Reset() {
    auto& s = S();
    int w = s.width, h = s.height;
    s = State{};
    s.width = w;
    s.height = h;
}

}  // namespace eng::Input

namespace eng {

struct InputState::Data : Input::State {};

InputState::InputState() : data_(std::make_unique<Data>()) {
    Input::Runs().push_back(data_.get());
}

InputState::~InputState() {
    auto& runs = Input::Runs();
    runs.erase(std::remove(runs.begin(), runs.end(), data_.get()), runs.end());
}

}  // namespace eng
