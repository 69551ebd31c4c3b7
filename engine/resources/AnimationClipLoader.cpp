#include "engine/resources/AnimationClipLoader.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/resources/JsonNumber.h"

namespace eng::AnimationClipLoader {

using nlohmann::json;
using Clip = AnimationClip;

namespace {

// The first fault found; its message goes to the log with the file.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

float Finite(const json& v, const std::string& where) {
    if (!v.is_number()) throw Fault(where + " should be a number, not " + v.dump());
    float f = 0;
    if (!JsonFloat(v, f)) throw Fault(where + " holds a number outside the float range: " + v.dump());
    return f;
}

Clip::Property PropertyNamed(const json& v, const std::string& where) {
    static const std::pair<const char*, Clip::Property> names[] = {
        {"scale", Clip::Property::Scale},       {"rotation", Clip::Property::Rotation},
        {"position", Clip::Property::Position}, {"color", Clip::Property::Color},
        {"alpha", Clip::Property::Alpha},       {"active", Clip::Property::Active}};
    if (v.is_string())
        for (auto& [name, p] : names)
            if (v.get_ref<const std::string&>() == name) return p;
    throw Fault(where +
                ": 'property' should be one of scale, rotation, position, color, alpha, active; not " +
                v.dump());
}

Clip::Ease EaseNamed(const json& v, const std::string& where) {
    static const std::pair<const char*, Clip::Ease> names[] = {
        {"linear", Clip::Ease::Linear}, {"step", Clip::Ease::Step},   {"in", Clip::Ease::In},
        {"out", Clip::Ease::Out},       {"inOut", Clip::Ease::InOut}, {"outBack", Clip::Ease::OutBack}};
    if (v.is_string())
        for (auto& [name, e] : names)
            if (v.get_ref<const std::string&>() == name) return e;
    throw Fault(where + ": the ease should be one of linear, step, in, out, inOut, outBack; not " + v.dump());
}

bool HexColor(const std::string& s, float out[4]) {
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    out[3] = 1;
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned v = 0;
        const char* first = s.data() + 1 + i * 2;
        auto r = std::from_chars(first, first + 2, v, 16);
        if (r.ec != std::errc() || r.ptr != first + 2) return false;
        out[i] = static_cast<float>(v) / 255.f;
    }
    return true;
}

void ReadValue(Clip::Property p, const json& v, float out[4], const std::string& where) {
    switch (p) {
        case Clip::Property::Rotation:
        case Clip::Property::Alpha:
            out[0] = Finite(v, where);
            return;
        case Clip::Property::Active:
            if (!v.is_boolean()) throw Fault(where + " should be true or false, not " + v.dump());
            out[0] = v.get<bool>() ? 1.f : 0.f;
            return;
        case Clip::Property::Scale:
            if (v.is_number()) {
                out[0] = out[1] = Finite(v, where);
                return;
            }
            [[fallthrough]];
        case Clip::Property::Position:
            if (!v.is_array() || v.size() != 2) throw Fault(where + " should be [x, y], not " + v.dump());
            out[0] = Finite(v[0], where);
            out[1] = Finite(v[1], where);
            return;
        case Clip::Property::Color:
            if (v.is_string() && HexColor(v.get<std::string>(), out)) return;
            if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
                out[3] = 1;
                for (size_t i = 0; i < v.size(); ++i) out[i] = Finite(v[i], where);
                return;
            }
            throw Fault(where + " should be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], not " + v.dump());
    }
}

Clip::Track ReadTrack(const json& t, const std::string& where) {
    if (!t.is_object()) throw Fault(where + " should be an object");
    Clip::Track track;
    if (auto it = t.find("path"); it != t.end()) {
        if (!it->is_string()) throw Fault(where + ": 'path' should be a string");
        track.path = it->get<std::string>();
    }
    auto prop = t.find("property");
    if (prop == t.end()) throw Fault(where + " has no 'property'");
    track.property = PropertyNamed(*prop, where);
    auto keys = t.find("keys");
    if (keys == t.end() || !keys->is_array() || keys->empty())
        throw Fault(where + ": 'keys' should be a non-empty list of [time, value] or [time, value, ease]");
    for (size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        std::string at = where + " key " + std::to_string(i);
        if (!k.is_array() || k.size() < 2 || k.size() > 3)
            throw Fault(at + " should be [time, value] or [time, value, ease], not " + k.dump());
        Clip::Key key;
        key.time = Finite(k[0], at + " time");
        if (key.time < 0) throw Fault(at + ": the time is negative");
        if (!track.keys.empty() && key.time < track.keys.back().time)
            throw Fault(at + ": keys should be in time order");
        ReadValue(track.property, k[1], key.value, at + " value");
        if (k.size() == 3) key.ease = EaseNamed(k[2], at);
        track.keys.push_back(key);
    }
    return track;
}

Clip::Event ReadEvent(const json& e, const std::string& where) {
    if (!e.is_object()) throw Fault(where + " should be an object");
    Clip::Event ev;
    auto time = e.find("time");
    if (time == e.end()) throw Fault(where + " has no 'time'");
    ev.time = Finite(*time, where + " time");
    if (ev.time < 0) throw Fault(where + ": the time is negative");
    auto fn = e.find("function");
    if (fn == e.end() || !fn->is_string() || fn->get_ref<const std::string&>().empty())
        throw Fault(where + ": 'function' should be a non-empty string");
    ev.function = fn->get<std::string>();
    if (auto arg = e.find("argument"); arg != e.end()) {
        if (!arg->is_string()) throw Fault(where + ": 'argument' should be a string");
        ev.argument = arg->get<std::string>();
    }
    return ev;
}

}  // namespace

AnimationClipPtr Parse(std::string_view text, const std::string& path, const std::string& file) {
    json j;
    try {
        j = json::parse(text, nullptr, true, true);
    } catch (const json::exception& e) {  // bad syntax, and numbers out of range (1e999) alike
        Log::Error(file + ": bad JSON: " + e.what());
        return nullptr;
    }
    auto clip = std::make_shared<Clip>();
    clip->path = path;
    try {
        if (!j.is_object()) throw Fault("a clip should be a JSON object");
        if (auto it = j.find("loop"); it != j.end()) {
            if (!it->is_boolean()) throw Fault("'loop' should be true or false");
            clip->loop = it->get<bool>();
        }
        if (auto it = j.find("tracks"); it != j.end()) {
            if (!it->is_array()) throw Fault("'tracks' should be a list");
            for (size_t i = 0; i < it->size(); ++i)
                clip->tracks.push_back(ReadTrack((*it)[i], "track " + std::to_string(i)));
        }
        if (auto it = j.find("events"); it != j.end()) {
            if (!it->is_array()) throw Fault("'events' should be a list");
            for (size_t i = 0; i < it->size(); ++i)
                clip->events.push_back(ReadEvent((*it)[i], "event " + std::to_string(i)));
            std::stable_sort(clip->events.begin(), clip->events.end(),
                             [](const Clip::Event& a, const Clip::Event& b) { return a.time < b.time; });
        }
        float latest = 0;
        for (auto& t : clip->tracks) latest = std::max(latest, t.keys.back().time);
        if (!clip->events.empty()) latest = std::max(latest, clip->events.back().time);
        if (auto it = j.find("length"); it != j.end()) {
            clip->length = Finite(*it, "'length'");
            if (clip->length < latest) throw Fault("'length' is shorter than the latest key or event");
        } else {
            clip->length = latest;
        }
        if (!(clip->length > 0)) throw Fault("the clip has no length (give 'length' in seconds)");
    } catch (const Fault& f) {
        Log::Error(file + ": " + f.what());
        return nullptr;
    } catch (const std::exception& e) {
        Log::Error(file + ": " + e.what());
        return nullptr;
    }
    return clip;
}

}  // namespace eng::AnimationClipLoader
