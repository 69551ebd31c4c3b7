#pragma once
// Input scripts: one step a line, '#' at the start of a word begins a comment.
//   wait SECONDS | frames N | tap X Y | tap-object PATH [FX FY] | drag X1 Y1 X2 Y2 SECONDS |
//   pinch X Y FACTOR SECONDS | key back | type TEXT | network on|off | ads rewarded ready|none |
//   ads interstitial ready|none | ads length SECONDS | purchase ok|error|cancel | sign-in | screenshot FILE |
//   dump-scene FILE | quit
// Coordinates are on the 1080 x 1920 design canvas, from its top-left corner.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ScriptStep {
    enum class Kind {
        Wait,
        Frames,
        Tap,
        TapObject,
        Drag,
        Pinch,
        Key,
        Type,
        Network,
        Ads,
        Purchase,
        SignIn,
        Screenshot,
        DumpScene,
        Quit
    };
    Kind kind = Kind::Wait;
    std::vector<double> numbers;     // the numeric arguments, in order
    std::vector<std::string> words;  // the word arguments (path, file, on/off, ...), in order
    std::string text;                // everything after the keyword, as written
    int line = 0;
    std::string Describe() const;  // "line 4: tap-object btnHint"
};

// Parses a whole script; nullopt with "line N: why" in error on the first bad line.
std::optional<std::vector<ScriptStep>> ParseScript(std::string_view source, std::string& error);

}  // namespace eng
