#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"

namespace eng {

using Property = AnimationClip::Property;

void Animator::Load(const Fields& f) {
    playOnEnable = f.Bool("playOnEnable", playOnEnable);
    speed = f.Number("speed", speed);
    clipPath_ = f.String("clip");
    if (!clipPath_.empty()) clip_ = Resources::LoadAnimationClip(clipPath_);  // logs a fault
}

void Animator::RemapRefs(const CloneMap& map) {
    // A copy animates its own tree, not the original's.
    for (Binding& b : bindings_) {
        b.target = map.Remap(b.target);
        b.graphic = map.Remap(b.graphic);
    }
}

void Animator::OnEnable() {
    if (playOnEnable && !clipPath_.empty()) Play("");
}

void Animator::Update() {
    Advance(Time::deltaTime() * std::max(0.f, speed));
}

void Animator::Play(const std::string& clipPath) {
    ++generation_;
    playing_ = false;
    std::string path = clipPath.empty() ? clipPath_ : clipPath;
    std::string where = gameObject() ? gameObject()->Path() : std::string("(detached)");
    if (path.empty()) {
        Log::Error("Animator on '" + where + "': Play with no clip");
        return;
    }
    if (!clip_ || path != clipPath_) clip_ = Resources::LoadAnimationClip(path);
    clipPath_ = path;
    if (!clip_) {
        Log::Error("Animator on '" + where + "': clip '" + path + "' could not be loaded; nothing plays");
        return;
    }
    time_ = 0;
    nextEvent_ = 0;
    playing_ = true;
    Bind();
    Apply();
}

void Animator::Stop() {
    ++generation_;
    playing_ = false;
}

void Animator::Bind() {
    bindings_.assign(clip_->tracks.size(), {});
    GameObject* self = gameObject();
    if (!self) return;
    for (size_t i = 0; i < clip_->tracks.size(); ++i) {
        const AnimationClip::Track& track = clip_->tracks[i];
        GameObject* target = track.path.empty() ? self : self->Find(track.path);
        std::string where = clip_->path + ".json track " + std::to_string(i) + " on '" + self->Path() + "'";
        if (!target) {
            Log::Warning(where + ": no object '" + track.path + "'; the track is left out");
            continue;
        }
        bindings_[i].target = target;
        if (track.property == Property::Color || track.property == Property::Alpha) {
            bindings_[i].graphic = target->GetComponent<Graphic>();
            if (!bindings_[i].graphic)
                Log::Warning(where + ": '" + target->name() +
                             "' has no Graphic to colour; the track is left out");
        }
    }
}

void Animator::Apply() {
    Handle<Animator> self(this);
    AnimationClipPtr clip = clip_;  // a receiver of OnEnable may replace it
    float v[4];
    for (size_t i = 0; i < clip->tracks.size() && i < bindings_.size(); ++i) {
        GameObject* target = bindings_[i].target.get();
        if (!target) continue;
        const AnimationClip::Track& track = clip->tracks[i];
        AnimationClip::Sample(track, time_, v);
        RectTransform& t = target->transform();
        switch (track.property) {
            case Property::Scale:
                t.localScale.x = v[0];
                t.localScale.y = v[1];
                break;
            case Property::Rotation:
                t.localRotation = v[0];
                break;
            case Property::Position:
                t.anchoredPosition = {v[0], v[1]};
                break;
            case Property::Color:
                if (Graphic* g = bindings_[i].graphic.get()) g->color = {v[0], v[1], v[2], v[3]};
                break;
            case Property::Alpha:
                if (Graphic* g = bindings_[i].graphic.get()) g->color.a = v[0];
                break;
            case Property::Active: {
                bool on = v[0] >= 0.5f;
                if (target->activeSelf() != on) {
                    target->SetActive(on);  // runs OnEnable / OnDisable, which may do anything
                    if (!self || clip_ != clip) return;
                }
                break;
            }
        }
    }
}

bool Animator::FireUpTo(float t, uint64_t generation) {
    Handle<Animator> self(this);
    AnimationClipPtr clip = clip_;  // a receiver may play another clip
    const bool wasActive = isActiveAndEnabled();
    std::vector<Handle<Component>> receivers;
    if (!gameObject()) return false;
    while (nextEvent_ < clip->events.size() && clip->events[nextEvent_].time <= t) {
        const AnimationClip::Event& e = clip->events[nextEvent_++];
        receivers.clear();
        for (auto& c : gameObject()->components())
            if (!c->IsDestroyed() && c->enabled() && dynamic_cast<IAnimationEventReceiver*>(c.get()))
                receivers.emplace_back(c.get());
        for (auto& r : receivers) {
            if (Component* c = r.get())
                dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationEvent(e.function, e.argument);
            if (!self || generation_ != generation || (wasActive && !isActiveAndEnabled())) return false;
        }
    }
    return true;
}

void Animator::Advance(float dt) {
    if (!playing_ || !clip_ || !(dt > 0)) return;
    const float length = clip_->length;
    const uint64_t generation = generation_;
    float t = time_ + dt;
    int wraps = 0;  // passes ended in this frame
    bool ends = false;
    if (clip_->loop) {
        if (t >= length) wraps = static_cast<int>(std::min(std::floor(t / length), 1e6f));
    } else if (t >= length) {
        ends = true;
    }
    float endTime = ends ? length : (wraps > 0 ? std::fmod(t, length) : t);
    // The last few passes are replayed; older ones of a very long frame are skipped.
    int replayed = std::min(wraps, kMaxPassesPerFrame);
    if (replayed < wraps) nextEvent_ = clip_->events.size();

    time_ = endTime;
    Apply();
    if (!Handle<Animator>(this) || generation_ != generation) return;
    for (int pass = 0; pass < replayed; ++pass) {
        if (!FireUpTo(length, generation)) return;
        nextEvent_ = 0;
    }
    if (!FireUpTo(endTime, generation)) return;
    if (ends) playing_ = false;
}

}  // namespace eng
