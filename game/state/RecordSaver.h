#pragma once
// Saves the player record off the main thread. Asking for a save only marks the record; at the end
// of the frame it is serialised once, however many asked, and the saver thread writes it with
// RecordFile's crash-safe replacement (a temporary file flushed, renamed over the old one, the
// folder flushed). A newer record handed over while one is written replaces the one still waiting.
// Quitting, going to the background and a grant that must be on disk before the player is told
// wait for the write (SaveNow).
#include <cstdint>
#include <string>

namespace eng {
class Scene;
}

namespace game {

class RecordSaver {
public:
    // Starts the thread and hooks the end of scene's frames; owner (the game controller) is the
    // one that may stop it. A second start while one runs is ignored.
    static void Start(const void* owner, eng::Scene& scene, std::string path);
    // Writes what is marked or waiting, waits for it and stops the thread (owner's only).
    static void Stop(const void* owner);
    static bool running();

    // Marks the record for this frame's save; false when no saver runs (the caller saves itself).
    static bool Request();
    // The frame's end: hands the marked record to the thread.
    static void Flush();
    // Hands over the marked record now and waits until what was handed over is on disk; true when
    // the last write succeeded (false when it failed, or no saver runs).
    static bool SaveNow();
    // Waits until every record handed over is written (no wait when none is pending).
    static void Wait();

    // Records handed over and written since the start.
    static int64_t WritesForTests();

private:
    static bool HandOver();
};

}  // namespace game
