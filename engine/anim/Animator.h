#pragma once
// Plays an animation clip (Resources::LoadAnimationClip) on its object and the object's children.
// Prefab fields: "clip": "Anim/<Name>", "playOnEnable": true, "speed": 1.
//
// Each frame the clip time moves by deltaTime * speed; the tracks are applied, then the events
// passed since the last frame go, in time order, to every enabled component on this object that
// implements IAnimationEventReceiver. Each event fires once per pass of the clip, also when a slow
// frame jumps over several events or over the loop point (at most kMaxPassesPerFrame passes
// are replayed in one frame; beyond that the clip just moves on). A clip that does not loop
// holds its last frame and stops at its end. A track whose path or Graphic is missing is logged
// once when the clip starts and left out.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/resources/AnimationClip.h"

namespace eng {

class Graphic;

class Animator : public Component {
public:
    static constexpr int kMaxPassesPerFrame = 16;

    bool playOnEnable = true;
    float speed = 1;  // negative counts as 0

    // Starts clipPath from its start; "" replays the current clip. A clip that cannot be loaded is
    // logged and nothing plays.
    void Play(const std::string& clipPath);
    void Stop();  // the pose stays where it is
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }  // seconds into the clip
    const AnimationClipPtr& clip() const { return clip_; }
    const std::string& clipPath() const { return clipPath_; }

    // Moves the clip by dt seconds (Update does this with deltaTime * speed).
    void Advance(float dt);

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Binding {
        Handle<GameObject> target;
        Handle<Graphic> graphic;  // colour and alpha tracks
    };
    void Bind();
    void Apply();
    // Fires the events of this pass with times up to t (inclusive); false when this animator was
    // destroyed, disabled, stopped or restarted by a receiver.
    bool FireUpTo(float t, uint64_t generation);

    AnimationClipPtr clip_;
    std::string clipPath_;
    std::vector<Binding> bindings_;  // one per track
    float time_ = 0;
    size_t nextEvent_ = 0;     // first event of this pass not yet fired
    uint64_t generation_ = 0;  // moves on every Play and Stop
    bool playing_ = false;
};

}  // namespace eng
