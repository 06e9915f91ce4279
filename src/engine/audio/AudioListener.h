#pragma once

namespace Engine {

// PENDING(AudioEngine): the flag alone until the audio engine honours it.
// The global audio pause. The audio engine honours it once it lands; until then it is the flag alone.
// Main thread only.
class AudioListener {
public:
    static void SetPause(bool paused) { s_paused = paused; }
    static bool IsPaused() { return s_paused; }

private:
    static inline bool s_paused = false;
};

}  // namespace Engine
