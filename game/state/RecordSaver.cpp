#include "game/state/RecordSaver.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/state/DataManager.h"
#include "game/state/RecordFile.h"
#include "game/util/Tool.h"

namespace game {

namespace {

struct Saver {
    // Main thread only.
    const void* owner = nullptr;
    eng::Scene* scene = nullptr;
    int hook = 0;
    bool marked = false;
    std::string path;

    // Shared with the thread, under lock.
    std::mutex lock;
    std::condition_variable changed;
    std::optional<std::vector<uint8_t>> waiting;
    std::string waitingPath;
    uint64_t handedOver = 0, written = 0;
    bool lastOk = true, stop = false;
    int64_t writes = 0;
    std::thread thread;

    ~Saver() {
        // Only when the program ends without the controller's teardown: never leave the thread.
        if (thread.joinable()) {
            {
                std::lock_guard<std::mutex> l(lock);
                stop = true;
            }
            changed.notify_all();
            thread.join();
        }
    }
};

Saver& S() {
    static Saver saver;
    return saver;
}

void Run() {
    Saver& s = S();
    std::unique_lock<std::mutex> l(s.lock);
    for (;;) {
        s.changed.wait(l, [&] { return s.waiting || s.stop; });
        if (!s.waiting) break;  // stopping with nothing left to write
        std::vector<uint8_t> bytes = std::move(*s.waiting);
        const std::string path = s.waitingPath;
        const uint64_t seq = s.handedOver;
        s.waiting.reset();
        l.unlock();
        const bool ok = Tool::WriteRecordBytes(path, bytes);
        l.lock();
        s.written = seq;
        s.lastOk = ok;
        ++s.writes;
        s.changed.notify_all();
    }
}

}  // namespace

void RecordSaver::Start(const void* owner, eng::Scene& scene, std::string path) {
    Saver& s = S();
    if (s.owner) return;
    s.owner = owner;
    s.scene = &scene;
    s.path = std::move(path);
    s.marked = false;
    {
        std::lock_guard<std::mutex> l(s.lock);
        s.stop = false;
        s.lastOk = true;
        s.writes = 0;
    }
    // After everything else of the frame (updates, tweens, pointer events), so its asks are one save.
    s.hook = scene.AddPhaseHook(eng::FramePhase::EndOfFrame, [] { Flush(); });
    s.thread = std::thread(Run);
}

void RecordSaver::Stop(const void* owner) {
    Saver& s = S();
    if (!s.owner || s.owner != owner) return;
    Flush();
    {
        std::lock_guard<std::mutex> l(s.lock);
        s.stop = true;
    }
    s.changed.notify_all();
    s.thread.join();
    if (s.scene) s.scene->RemovePhaseHook(s.hook);
    s.owner = nullptr;
    s.scene = nullptr;
    s.hook = 0;
}

bool RecordSaver::running() {
    return S().owner != nullptr;
}

bool RecordSaver::Request() {
    Saver& s = S();
    if (!s.owner) return false;
    s.marked = true;
    return true;
}

void RecordSaver::Flush() {
    HandOver();
}

// False when nothing was handed over: nothing marked, or the file is not to be written (logged).
bool RecordSaver::HandOver() {
    Saver& s = S();
    if (!s.owner || !s.marked) return false;
    s.marked = false;
    std::optional<std::vector<uint8_t>> bytes =
        Tool::RecordBytesToSave(s.path, DataManager::Instance().playerData);
    if (!bytes) return false;
    {
        std::lock_guard<std::mutex> l(s.lock);
        s.waiting = std::move(*bytes);
        s.waitingPath = s.path;
        ++s.handedOver;
    }
    s.changed.notify_all();
    return true;
}

bool RecordSaver::SaveNow() {
    Saver& s = S();
    if (!s.owner) return false;
    s.marked = true;
    if (!HandOver()) return false;
    std::unique_lock<std::mutex> l(s.lock);
    s.changed.wait(l, [&] { return s.written == s.handedOver; });
    return s.lastOk;
}

void RecordSaver::Wait() {
    Saver& s = S();
    std::unique_lock<std::mutex> l(s.lock);
    s.changed.wait(l, [&] { return s.written == s.handedOver; });
}

int64_t RecordSaver::WritesForTests() {
    Saver& s = S();
    std::lock_guard<std::mutex> l(s.lock);
    return s.writes;
}

}  // namespace game
