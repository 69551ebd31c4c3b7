#include "engine/resources/AnimationClip.h"

#include <algorithm>

namespace eng {

int AnimationClip::Channels(Property property) {
    switch (property) {
        case Property::Scale:
        case Property::Position:
            return 2;
        case Property::Color:
            return 4;
        default:
            return 1;
    }
}

float AnimationClip::Shape(Ease ease, float u) {
    u = std::clamp(u, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear:
            return u;
        case Ease::Step:
            return u < 1 ? 0.f : 1.f;
        case Ease::In:
            return u * u;
        case Ease::Out:
            return 1 - (1 - u) * (1 - u);
        case Ease::InOut:
            return u * u * (3 - 2 * u);
        case Ease::OutBack: {
            constexpr float k = 1.70158f;  // about 10% overshoot
            float v = u - 1;
            return 1 + v * v * ((k + 1) * v + k);
        }
    }
    return u;
}

void AnimationClip::Sample(const Track& track, float t, float out[4]) {
    const std::vector<Key>& keys = track.keys;
    int n = Channels(track.property);
    // The first key after t; keys are few, so a binary search only pays on long tracks.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    if (next == keys.begin() || next == keys.end()) {
        const Key& k = next == keys.begin() ? keys.front() : keys.back();
        std::copy(k.value, k.value + n, out);
        return;
    }
    const Key& a = *(next - 1);
    const Key& b = *next;
    float span = b.time - a.time;
    Ease ease = track.property == Property::Active ? Ease::Step : b.ease;
    float u = span > 0 ? Shape(ease, (t - a.time) / span) : 1.f;
    for (int i = 0; i < n; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
}

}  // namespace eng
