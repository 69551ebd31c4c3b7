#include "engine/host/ScriptRunner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {
std::map<std::string, ScriptRunner::StepHandler>& Handlers() {
    static std::map<std::string, ScriptRunner::StepHandler> h;
    return h;
}
constexpr int kPinchA = 100, kPinchB = 101;
constexpr float kPinchStart = 200;  // design units between the two fingers at the start
}  // namespace

void ScriptRunner::SetStepHandler(const std::string& keyword, StepHandler handler) {
    if (handler)
        Handlers()[keyword] = std::move(handler);
    else
        Handlers().erase(keyword);
}

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, Env env)
    : steps_(std::move(steps)), env_(std::move(env)) {}

void ScriptRunner::Append(std::vector<ScriptStep> steps) {
    for (auto& s : steps) steps_.push_back(std::move(s));
}

Vec2 ScriptRunner::Screen(Vec2 design) const {
    return env_.ui ? env_.ui->DesignToScreen(design) : design;
}

const GameObject* ScriptRunner::CoveredBy(const GameObject& target, Vec2 screenPoint) const {
    const EventSystem* events = EventSystem::Current();
    if (!events) return nullptr;
    std::vector<RaycastResult> hits;
    events->RaycastAll(screenPoint, hits);
    if (hits.empty() || !hits.front().gameObject) return nullptr;  // input not hit-tested by the UI
    // The target, a part of it (a button's label) or what holds it (a board that takes its own
    // taps) is the target's tap; so is an overlay that passes it on to one of those below it.
    // Anything else on top would take it instead.
    auto related = [&](const GameObject* o) {
        return o && (o == &target || o->IsChildOf(&target) || target.IsChildOf(o));
    };
    auto under = [&](const GameObject* o) {
        for (const RaycastResult& h : hits)
            if (h.gameObject == o) return true;
        return false;
    };
    const GameObject* top = hits.front().gameObject;
    if (related(top)) return nullptr;
    for (const GameObject* o = top; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* pass = dynamic_cast<const IPointerPassThrough*>(c.get()))
                if (related(pass->PassThroughTarget()) && under(pass->PassThroughTarget())) return nullptr;
    return top;
}

void ScriptRunner::Fail(const ScriptStep& s, const std::string& why) {
    error_ = "script " + s.Describe() + ": " + why;
    Log::Error(error_);
}

void ScriptRunner::Tick(float dt) {
    // Steps that finish at once run back to back in the same frame; a step that takes frames
    // (a tap, a wait) ends the frame's work.
    while (!finished()) {
        const ScriptStep& s = steps_[index_];
        bool done;
        if (!started_) {
            started_ = true;
            frame_ = 0;
            elapsed_ = 0;
            done = StartStep(s);
        } else {
            ++frame_;
            elapsed_ += dt;
            done = Continue(s, dt);
        }
        if (failed()) return;
        if (!done) return;
        ++index_;
        started_ = false;
    }
}

bool ScriptRunner::StartStep(const ScriptStep& s) {
    using K = ScriptStep::Kind;
    switch (s.kind) {
        case K::Wait:
            return s.numbers[0] <= 0;
        case K::Frames:
            return s.numbers[0] < 1;
        case K::Tap:
            from_ = Screen({static_cast<float>(s.numbers[0]), static_cast<float>(s.numbers[1])});
            Input::InjectPointerDown(0, from_);
            return false;
        case K::TapObject: {
            GameObject* g = env_.scene ? env_.scene->FindByPathSuffix(s.words[0], true) : nullptr;
            if (!g) {
                Fail(s, "no active object whose path ends with '" + s.words[0] + "'");
                return false;
            }
            Rect r = env_.ui ? env_.ui->DesignRect(*g) : Rect{};
            Vec2 design{r.x + r.width * static_cast<float>(s.numbers[0]),
                        r.y + r.height * static_cast<float>(s.numbers[1])};
            from_ = Screen(design);
            if (const GameObject* top = CoveredBy(*g, from_)) {
                Fail(s, "'" + g->Path() + "' is covered there by '" + top->Path() +
                            "', which would take the tap");
                return false;
            }
            Input::InjectPointerDown(0, from_);
            return false;
        }
        case K::Drag:
            from_ = Screen({static_cast<float>(s.numbers[0]), static_cast<float>(s.numbers[1])});
            to_ = Screen({static_cast<float>(s.numbers[2]), static_cast<float>(s.numbers[3])});
            Input::InjectPointerDown(0, from_);
            return false;
        case K::Pinch: {
            Vec2 c = Screen({static_cast<float>(s.numbers[0]), static_cast<float>(s.numbers[1])});
            pinchDistance_ = (Screen({kPinchStart, 0}) - Screen({0, 0})).Length();
            from_ = c;
            Input::InjectPointerDown(kPinchA, c - Vec2{pinchDistance_ / 2, 0});
            Input::InjectPointerDown(kPinchB, c + Vec2{pinchDistance_ / 2, 0});
            return false;
        }
        case K::Key:
            Input::InjectKey(Key::Back);
            return true;
        case K::Type:
            Input::InjectText(s.words[0]);
            return true;
        case K::Network:
            Application::SetInternetReachability(s.words[0] == "on"
                                                     ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                     : NetworkReachability::NotReachable);
            return true;
        case K::Ads:
        case K::Purchase:
        case K::SignIn: {
            std::string keyword = s.kind == K::Ads ? "ads" : s.kind == K::Purchase ? "purchase" : "sign-in";
            auto it = Handlers().find(keyword);
            if (it == Handlers().end()) {
                Log::Warning("script " + s.Describe() + ": nothing in this build answers '" + keyword +
                             "' steps");
                return true;
            }
            std::string why;
            if (!it->second(s, why)) Fail(s, why);
            return true;
        }
        case K::Screenshot:
            if (env_.screenshot) env_.screenshot(s.words[0]);
            return true;
        case K::DumpScene:
            if (env_.dumpScene) env_.dumpScene(s.words[0]);
            return true;
        case K::Quit:
            if (env_.quit) env_.quit();
            return true;
    }
    return true;
}

bool ScriptRunner::Continue(const ScriptStep& s, float) {
    using K = ScriptStep::Kind;
    switch (s.kind) {
        case K::Wait:
            return elapsed_ + 1e-9 >= s.numbers[0];
        case K::Frames:
            return frame_ >= static_cast<int>(s.numbers[0]);
        case K::Tap:
        case K::TapObject:
            Input::InjectPointerUp(0, from_);
            return true;
        case K::Drag: {
            double dur = s.numbers[4];
            if (frame_ == 1 && dur <= 0) {
                Input::InjectPointerMove(0, to_);
                return false;
            }
            float t = dur > 0 ? static_cast<float>(std::min(1.0, elapsed_ / dur)) : 1.f;
            if (t < 1 || frame_ == 1) {
                Input::InjectPointerMove(0, Vec2::Lerp(from_, to_, t));
                return false;
            }
            // Arrived on an earlier frame: release where it ended.
            Input::InjectPointerUp(0, to_);
            return true;
        }
        case K::Pinch: {
            double dur = s.numbers[3];
            float t = dur > 0 ? static_cast<float>(std::min(1.0, elapsed_ / dur)) : 1.f;
            float d = pinchDistance_ * (1 + (static_cast<float>(s.numbers[2]) - 1) * t);
            Vec2 a = from_ - Vec2{d / 2, 0}, b = from_ + Vec2{d / 2, 0};
            if (t < 1 || frame_ == 1) {
                Input::InjectPointerMove(kPinchA, a);
                Input::InjectPointerMove(kPinchB, b);
                return false;
            }
            Input::InjectPointerUp(kPinchA, a);
            Input::InjectPointerUp(kPinchB, b);
            return true;
        }
        default:
            return true;
    }
}

}  // namespace eng
