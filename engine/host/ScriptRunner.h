#pragma once
// Plays input-script steps into the engine, a frame at a time: the program's --script and the C++
// test host both drive the game through it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/host/Script.h"

namespace eng {

class GameObject;
class Scene;
class UISystem;

class ScriptRunner {
public:
    struct Env {
        Scene* scene = nullptr;
        UISystem* ui = nullptr;
        std::function<void(const std::string&)> screenshot;  // at the end of this frame
        std::function<void(const std::string&)> dumpScene;   // at the end of this frame
        std::function<void()> quit;
    };
    // Steps of the SDK's stand-in (ads, purchase) and of the game (sign-in) are handled by whoever registers
    // for the keyword; false with a reason stops the script.
    using StepHandler = std::function<bool(const ScriptStep&, std::string& error)>;
    static void SetStepHandler(const std::string& keyword, StepHandler handler);

    ScriptRunner(std::vector<ScriptStep> steps, Env env);

    // Adds steps to run after the current ones.
    void Append(std::vector<ScriptStep> steps);
    // Called once a frame, before pointer events: injects this frame's input.
    void Tick(float dt);
    bool finished() const { return index_ >= steps_.size() || failed(); }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    bool StartStep(const ScriptStep& s);           // true when the step is done at once
    bool Continue(const ScriptStep& s, float dt);  // true when the step is done
    Vec2 Screen(Vec2 design) const;
    void Fail(const ScriptStep& s, const std::string& why);
    // The object on top at the point when it is neither target, a part of it nor what holds it.
    const GameObject* CoveredBy(const GameObject& target, Vec2 screenPoint) const;

    std::vector<ScriptStep> steps_;
    Env env_;
    size_t index_ = 0;
    bool started_ = false;
    int frame_ = 0;       // frames into the current step
    double elapsed_ = 0;  // seconds into the current step
    Vec2 from_, to_;      // pointer path of tap, drag and pinch (screen pixels)
    float pinchDistance_ = 0;
    std::string error_;
};

}  // namespace eng
