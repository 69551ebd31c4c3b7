#include "engine/render/LineBreaker.h"

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <mutex>

#include "engine/core/Log.h"
#include "engine/render/CharClass.h"

namespace eng::LineBreaker {
namespace {

std::mutex gMutex;
ThBrk* gBreaker = nullptr;
bool gBreakerFailed = false;

ThBrk* Breaker() {
    if (!gBreaker && !gBreakerFailed) {
        gBreaker = th_brk_new(nullptr);
        if (!gBreaker) {
            gBreakerFailed = true;
            Log::Error(
                "LineBreaker: th_brk_new failed (libthai dictionary missing?); Thai breaks only when too "
                "long");
        }
    }
    return gBreaker;
}

void ThaiBreaks(std::u32string_view text, size_t begin, size_t end, std::vector<bool>& out) {
    std::lock_guard lock(gMutex);
    ThBrk* brk = Breaker();
    if (!brk) return;
    std::vector<thwchar_t> run(text.begin() + begin, text.begin() + end);
    run.push_back(0);
    std::vector<int> pos(end - begin + 1);
    int n = th_brk_wc_find_breaks(brk, run.data(), pos.data(), pos.size());
    for (int i = 0; i < n; ++i)
        if (pos[i] > 0 && static_cast<size_t>(pos[i]) < end - begin) out[begin + pos[i]] = true;
}

}  // namespace

std::vector<bool> Opportunities(std::u32string_view text) {
    using namespace CharClass;
    std::vector<bool> out(text.size() + 1, false);
    for (size_t i = 1; i < text.size(); ++i) {
        const char32_t prev = text[i - 1], cur = text[i];
        if (IsSpace(cur) || IsCombining(cur)) continue;
        if (IsSpace(prev)) {
            out[i] = true;
        } else if ((IsCjk(prev) || IsCjk(cur)) && !IsClosingPunct(cur) && !IsOpeningPunct(prev)) {
            out[i] = true;
        }
    }
    for (size_t i = 0; i < text.size();) {
        if (!IsThai(text[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && IsThai(text[j])) ++j;
        ThaiBreaks(text, i, j, out);
        i = j;
    }
    return out;
}

void Shutdown() {
    std::lock_guard lock(gMutex);
    if (gBreaker) th_brk_delete(gBreaker);
    gBreaker = nullptr;
    gBreakerFailed = false;
}

}  // namespace eng::LineBreaker
