#pragma once
// Animation clip files (the format is in AnimationClip.h). Internal to Resources, which caches
// the parsed clips.
#include <string>
#include <string_view>

#include "engine/resources/AnimationClip.h"

namespace eng::AnimationClipLoader {

// Null, with one error naming the file and the fault, when the text is not a whole valid clip:
// a clip with a broken track would play wrong, so nothing of it is kept.
AnimationClipPtr Parse(std::string_view text, const std::string& path, const std::string& file);

}  // namespace eng::AnimationClipLoader
