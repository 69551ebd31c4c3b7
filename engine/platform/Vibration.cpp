#include "engine/platform/Vibration.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/core/Log.h"

namespace eng::Vibration {

namespace {

std::atomic<int> calls{0};

struct Pad {
    std::mutex mutex;
    bool triedInit = false;
    bool available = false;
    SDL_GameController* controller = nullptr;
};

Pad& P() {
    static Pad p;
    return p;
}

// The first attached game controller, opened on demand (it may be plugged in late).
SDL_GameController* Controller(Pad& p) {
    if (!p.triedInit) {
        p.triedInit = true;
        p.available = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!p.available)
            Log::Info(std::string("Vibration: no game controller support, rumble is off: ") + SDL_GetError());
    }
    if (!p.available) return nullptr;
    if (p.controller && SDL_GameControllerGetAttached(p.controller)) return p.controller;
    if (p.controller) {
        SDL_GameControllerClose(p.controller);
        p.controller = nullptr;
    }
    SDL_GameControllerUpdate();
    for (int i = 0, n = SDL_NumJoysticks(); i < n && !p.controller; ++i)
        if (SDL_IsGameController(i)) p.controller = SDL_GameControllerOpen(i);
    return p.controller;
}

}  // namespace

void Vibrate(int milliseconds) {
    ++calls;
    auto& p = P();
    std::lock_guard lock(p.mutex);
    SDL_GameController* c = Controller(p);
    if (!c) return;
    auto ms = static_cast<Uint32>(std::clamp(milliseconds, 0, 10000));
    // Not every controller can rumble; that is no fault of the game.
    SDL_GameControllerRumble(c, 0xFFFF, 0xFFFF, ms);
}

int count() {
    return calls.load();
}

void Reset() {
    calls = 0;
}

}  // namespace eng::Vibration
