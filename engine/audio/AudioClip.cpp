#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <map>
#include <mutex>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundFileLength.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace eng {

namespace {
struct Cache {
    std::mutex mutex;
    std::map<std::string, AudioClipPtr, std::less<>> clips;
};
Cache& C() {
    static Cache c;
    return c;
}
}  // namespace

AudioClip::AudioClip(std::filesystem::path file, std::string name, float length)
    : file_(std::move(file)), name_(std::move(name)), length_(length) {}

AudioClip::~AudioClip() {
    // Freeing also halts any channel still playing it.
    if (chunk_) Mix_FreeChunk(chunk_);
}

AudioClipPtr AudioClip::Load(std::string_view path) {
    auto& c = C();
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.clips.find(path); it != c.clips.end()) return it->second;
    }
    std::filesystem::path file = Resources::ClipFile(path);  // logs when there is none
    if (file.empty()) return nullptr;
    std::string name(path);
    if (size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    AudioClipPtr clip = LoadFile(file, name);
    if (!clip) return nullptr;
    std::lock_guard lock(c.mutex);
    return c.clips.try_emplace(std::string(path), clip).first->second;
}

AudioClipPtr AudioClip::LoadFile(const std::filesystem::path& file, std::string name) {
    AudioClipPtr clip(new AudioClip(file, std::move(name), 0));
    if (!AudioSystem::silent()) {
        if (!clip->Decode()) return nullptr;
        return clip;
    }
    std::string error;
    auto seconds = SoundFileLength::OfFile(file, error);
    if (!seconds) {
        Log::Error("AudioClip: cannot read '" + file.string() + "': " + error);
        return nullptr;
    }
    clip->length_ = static_cast<float>(*seconds);
    return clip;
}

void AudioClip::ClearCache() {
    auto& c = C();
    std::lock_guard lock(c.mutex);
    c.clips.clear();
}

bool AudioClip::Decode() {
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = Mix_LoadWAV(file_.string().c_str());
    session_ = AudioSystem::session();
    if (!chunk_) {
        Log::Error("AudioClip: cannot decode '" + file_.string() + "': " + Mix_GetError());
        return false;
    }
    int frame = AudioSystem::bytesPerFrame(), freq = AudioSystem::frequency();
    if (frame > 0 && freq > 0) length_ = static_cast<float>(static_cast<double>(chunk_->alen) / frame / freq);
    return true;
}

Mix_Chunk* AudioClip::chunk() {
    if (AudioSystem::silent()) return nullptr;
    // Data decoded for an earlier device may be in another format; a failed decode is not retried
    // within one session, so a broken file logs once.
    if (session_ != AudioSystem::session()) Decode();
    return chunk_;
}

}  // namespace eng
