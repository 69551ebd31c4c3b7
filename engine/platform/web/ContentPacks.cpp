// The page's content packages (engine/platform/web/content.js) answer.
#include "engine/platform/ContentPacks.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace {

std::atomic<int> placed{0};

}  // namespace

// content.js calls this each time a download's files are in place.
extern "C" EMSCRIPTEN_KEEPALIVE void qq_content_placed() {
    // Relaxed order is enough because the count stands alone: no other C++ data is handed over
    // through it.
    placed.fetch_add(1, std::memory_order_relaxed);
}

namespace eng::ContentPacks {

Availability Want(std::string_view resourcePath) {
    // A string_view need not end in a zero byte, but UTF8ToString reads up to one, hence the copy.
    const std::string path(resourcePath);
    const int state = EM_ASM_INT(
        {
            var c = Module['qqContent'];
            return c ? c.want(UTF8ToString($0)) : 1;
        },
        path.c_str());
    // The sign decides: above zero is Ready, zero is Loading, below zero is Failed. A page without
    // qqContent yields 1, so everything counts as Ready there.
    return state > 0 ? Availability::Ready : state == 0 ? Availability::Loading : Availability::Failed;
}

void Retry(std::string_view resourcePath) {
    const std::string path(resourcePath);
    EM_ASM(
        {
            var c = Module['qqContent'];
            if (c) c.retry(UTF8ToString($0));
        },
        path.c_str());
}

// Without qqContent the answer is 1, in line with Want reporting Ready.
float Progress(std::string_view resourcePath) {
    const std::string path(resourcePath);
    return static_cast<float>(EM_ASM_DOUBLE(
        {
            var c = Module['qqContent'];
            return c ? c.progress(UTF8ToString($0)) : 1;
        },
        path.c_str()));
}

bool Coming(std::string_view resourcePath) {
    const std::string path(resourcePath);
    return EM_ASM_INT(
               {
                   var c = Module['qqContent'];
                   return c && c.coming(UTF8ToString($0)) ? 1 : 0;
               },
               path.c_str()) != 0;
}

// Takes two trips into the page: the first parks the joined names on Module and returns their
// UTF-8 length, the second copies them into a buffer of that size and drops the parked string.
std::vector<std::string> ComingIn(std::string_view resourceFolder) {
    const std::string folder(resourceFolder);
    // The names, one a line: first their length in bytes, then the bytes.
    const int bytes = EM_ASM_INT(
        {
            var c = Module['qqContent'];
            Module['qqComingIn'] = c ? c.comingIn(UTF8ToString($0)).join(String.fromCharCode(10)) : String();
            return lengthBytesUTF8(Module['qqComingIn']);
        },
        folder.c_str());
    std::vector<std::string> names;
    if (bytes <= 0) return names;
    // The extra byte holds the terminator stringToUTF8 writes; the resize after the copy removes
    // it.
    std::string text(static_cast<size_t>(bytes) + 1, '\0');
    EM_ASM(
        {
            stringToUTF8(Module['qqComingIn'], $0, $1);
            Module['qqComingIn'] = null;
        },
        text.data(), bytes + 1);
    text.resize(static_cast<size_t>(bytes));
    // For "a\nbc" (size 4), end is 1 and gives "a"; from 2, find fails, so end is 4 and gives
    // "bc"; at becomes 5 and the loop stops. Empty lines are skipped.
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        if (end > at) names.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // Makes the result independent of the page's order; duplicates stay.
    std::sort(names.begin(), names.end());
    return names;
}

int Placed() {
    return placed.load(std::memory_order_relaxed);
}

// The browser's downloads are real; tests of this build play them in the page.
void SetForTests(std::function<TestAnswer(std::string_view)>, std::function<void(std::string_view)>) {}

}  // namespace eng::ContentPacks
