#include "game/server/SingleQuotedJson.h"

namespace game::TalvikFW {

std::string SingleQuotedJson(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '"') {
            // A standard string: copied through, escapes included, to its closing quote.
            out += c;
            ++i;
            while (i < n) {
                const char ch = text[i++];
                out += ch;
                if (ch == '\\' && i < n) {
                    out += text[i++];
                } else if (ch == '"') {
                    break;
                }
            }
        } else if (c == '\'') {
            out += '"';
            ++i;
            while (i < n) {
                const char ch = text[i];
                if (ch == '\\' && i + 1 < n) {
                    const char next = text[i + 1];
                    if (next == '\'') {
                        out += '\'';
                    } else {
                        out += '\\';
                        out += next;
                    }
                    i += 2;
                    continue;
                }
                ++i;
                if (ch == '\'') {
                    out += '"';
                    break;
                }
                if (ch == '"') {
                    out += "\\\"";
                } else {
                    out += ch;
                }
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace game::TalvikFW
