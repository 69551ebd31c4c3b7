#pragma once
// A sound, decoded whole into the device's format when a device is open. Clips are shared: Load
// caches by resource path.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace eng {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
public:
    // "Audio/click" reads content/Audio/click.wav or .ogg (Resources::ClipFile). Null, logged,
    // when the file is missing or cannot be decoded.
    static AudioClipPtr Load(std::string_view path);
    // A file outside the resources, uncached.
    static AudioClipPtr LoadFile(const std::filesystem::path& file, std::string name);
    // Forgets the cache (clips still held elsewhere stay valid).
    static void ClearCache();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds; from the decoded data, or from the file's header when silent.
    float length() const { return length_; }

private:
    friend class AudioSystem;
    AudioClip(std::filesystem::path file, std::string name, float length);
    // The decoded data for the open device, decoding again after the device changed. Null when
    // silent or when decoding fails (logged).
    Mix_Chunk* chunk();
    bool Decode();

    std::filesystem::path file_;
    std::string name_;
    float length_ = 0;
    Mix_Chunk* chunk_ = nullptr;
    uint64_t session_ = 0;  // the device session chunk_ was decoded for
};

}  // namespace eng
