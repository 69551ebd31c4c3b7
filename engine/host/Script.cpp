#include "engine/host/Script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace eng {

namespace {

std::string StripComment(const std::string& line) {
    // '#' starts a comment only at the start of a word: "trsItemInFindGrid/#0" is a path.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string t; in >> t;) w.push_back(t);
    return w;
}

// A finite number within what frame counts and seconds can hold ("nan" and "inf" are not numbers here).
bool Number(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out) && std::fabs(out) <= 1e9;
}

}  // namespace

std::string ScriptStep::Describe() const {
    return "line " + std::to_string(line) + ": " + text;
}

std::optional<std::vector<ScriptStep>> ParseScript(std::string_view source, std::string& error) {
    std::vector<ScriptStep> steps;
    std::istringstream in{std::string(source)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = StripComment(raw);
        std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        ScriptStep st;
        st.line = lineNo;
        size_t first = line.find_first_not_of(" \t");
        st.text = line.substr(first);
        while (!st.text.empty() && (st.text.back() == ' ' || st.text.back() == '\t')) st.text.pop_back();
        const std::string& k = w[0];
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why + " ('" + st.text + "')";
            return std::nullopt;
        };
        // Reads words[from..] as numbers; exactly `count` of them.
        auto numbers = [&](size_t from, size_t count) {
            if (w.size() != from + count) return false;
            for (size_t i = from; i < w.size(); ++i) {
                double d;
                if (!Number(w[i], d)) return false;
                st.numbers.push_back(d);
            }
            return true;
        };
        using K = ScriptStep::Kind;
        if (k == "wait") {
            st.kind = K::Wait;
            if (!numbers(1, 1) || st.numbers[0] < 0) return fail("wait wants SECONDS");
        } else if (k == "frames") {
            st.kind = K::Frames;
            if (!numbers(1, 1) || st.numbers[0] < 0) return fail("frames wants N");
        } else if (k == "tap") {
            st.kind = K::Tap;
            if (!numbers(1, 2)) return fail("tap wants X Y");
        } else if (k == "tap-object") {
            st.kind = K::TapObject;
            if (w.size() != 2 && w.size() != 4) return fail("tap-object wants PATH [FX FY]");
            st.words.push_back(w[1]);
            if (w.size() == 4 && !numbers(2, 2)) return fail("tap-object wants PATH [FX FY]");
            if (w.size() == 2) st.numbers = {0.5, 0.5};
        } else if (k == "drag") {
            st.kind = K::Drag;
            if (!numbers(1, 5) || st.numbers[4] < 0) return fail("drag wants X1 Y1 X2 Y2 SECONDS");
        } else if (k == "pinch") {
            st.kind = K::Pinch;
            if (!numbers(1, 4) || st.numbers[2] <= 0 || st.numbers[3] < 0)
                return fail("pinch wants X Y FACTOR SECONDS");
        } else if (k == "key") {
            st.kind = K::Key;
            if (w.size() != 2 || w[1] != "back") return fail("key wants 'back'");
            st.words.push_back(w[1]);
        } else if (k == "type") {
            st.kind = K::Type;
            size_t at = st.text.find_first_of(" \t");
            if (at == std::string::npos) return fail("type wants TEXT");
            st.words.push_back(st.text.substr(st.text.find_first_not_of(" \t", at)));
        } else if (k == "network") {
            st.kind = K::Network;
            if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return fail("network wants on or off");
            st.words.push_back(w[1]);
        } else if (k == "ads") {
            st.kind = K::Ads;
            bool ok =
                w.size() == 3 &&
                (((w[1] == "rewarded" || w[1] == "interstitial") && (w[2] == "ready" || w[2] == "none")));
            if (w.size() == 3 && w[1] == "length") {
                double d;
                ok = Number(w[2], d) && d >= 0;
                if (ok) st.numbers.push_back(d);
            }
            if (!ok) return fail("ads wants rewarded|interstitial ready|none, or length SECONDS");
            st.words = {w[1], w[2]};
        } else if (k == "purchase") {
            st.kind = K::Purchase;
            if (w.size() != 2 || (w[1] != "ok" && w[1] != "error" && w[1] != "cancel"))
                return fail("purchase wants ok, error or cancel");
            st.words.push_back(w[1]);
        } else if (k == "sign-in") {
            st.kind = K::SignIn;
            if (w.size() != 1) return fail("sign-in takes nothing");
        } else if (k == "screenshot" || k == "dump-scene") {
            st.kind = k == "screenshot" ? K::Screenshot : K::DumpScene;
            if (w.size() != 2) return fail(k + " wants FILE");
            st.words.push_back(w[1]);
        } else if (k == "quit") {
            st.kind = K::Quit;
            if (w.size() != 1) return fail("quit takes nothing");
        } else {
            return fail("unknown step '" + k + "'");
        }
        steps.push_back(std::move(st));
    }
    return steps;
}

}  // namespace eng
