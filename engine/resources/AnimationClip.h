#pragma once
// An animation clip: tracks of keyframes that animate an object or a child by relative path, and
// events at set times. Files live under Anim/ as JSON:
//
//   {
//     "length": 1.2, "loop": true,
//     "tracks": [
//       {"path": "", "property": "scale", "keys": [[0, 1], [0.6, 1.1, "inOut"], [1.2, 1, "inOut"]]},
//       {"path": "Glow", "property": "color", "keys": [[0, "#ffd870ff"], [1.2, "#ffd87000"]]}
//     ],
//     "events": [{"time": 0.6, "function": "OnPeak", "argument": "ring"}]
//   }
//
// "path" is relative to the animated object ("" is the object itself, "#N" the N-th child).
// Properties and their values: "scale" (a number or [x, y]), "rotation" (degrees about z),
// "position" (the anchored position, [x, y]), "color" ("#rrggbb", "#rrggbbaa" or [r, g, b, a],
// of the object's Graphic), "alpha" (of the Graphic's colour), "active" (true / false).
// A key is [time, value] or [time, value, ease]; the ease shapes the stretch arriving at that key:
// "linear" (the default), "step" (holds the previous value), "in", "out", "inOut", "outBack".
// "active" always steps. Before the first key a track holds that key's value, after the last the
// last one. "length" defaults to the latest key or event time.
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AnimationClip {
    enum class Property { Scale, Rotation, Position, Color, Alpha, Active };
    enum class Ease { Linear, Step, In, Out, InOut, OutBack };

    struct Key {
        float time = 0;
        float value[4] = {0, 0, 0, 0};  // as many channels as the property has
        Ease ease = Ease::Linear;
    };
    struct Track {
        std::string path;
        Property property = Property::Scale;
        std::vector<Key> keys;  // sorted by time, never empty
    };
    struct Event {
        float time = 0;
        std::string function, argument;
    };

    std::string path;  // resource path, for messages
    float length = 0;  // seconds, > 0
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;  // sorted by time; equal times keep file order

    // Channels a property's values have (scale and position 2, color 4, the others 1).
    static int Channels(Property property);
    // The track's value at time t.
    static void Sample(const Track& track, float t, float out[4]);
    // Eased progress 0..1 through a stretch.
    static float Shape(Ease ease, float u);
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace eng
