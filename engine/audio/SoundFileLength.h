#pragma once
// The length of a sound file read from its headers, for when no device is open to decode it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng::SoundFileLength {

// Seconds of a WAV, Ogg Vorbis or Ogg Opus file; nullopt with the reason in error otherwise.
std::optional<double> OfFile(const std::filesystem::path& file, std::string& error);
// Seconds of an Ogg stream held in memory.
std::optional<double> OfOgg(std::string_view bytes, std::string& error);

}  // namespace eng::SoundFileLength
