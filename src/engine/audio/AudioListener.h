#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {

// Hears the scene from its object's transform (the most recently enabled listener; without one, from the
// world origin). The global volume and pause apply whether or not a listener exists. Main thread only.
class AudioListener final : public Behaviour {
public:
    ~AudioListener() override;

    // Scales every source; negative values count as 0.
    static float Volume();
    static void SetVolume(float volume);
    // Holds every playing source that does not ignore the listener pause; they resume where they were.
    static void SetPause(bool paused);
    static bool IsPaused();

    // The listener the scene is heard from, or null.
    static AudioListener* Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
