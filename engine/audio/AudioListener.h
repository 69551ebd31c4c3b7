#pragma once
// Where the game hears from: here only the master volume, applied to every source at once.
namespace eng {

class AudioListener {
public:
    // 0..1; values outside are clamped.
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace eng
