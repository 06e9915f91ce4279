#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class AudioClip;
class AudioSource;

enum class AudioOutput {
    Loopback,  // OpenAL Soft's loopback device, rendered each frame from the frame's unscaled duration
    System,    // the default output device (or the named one); the loopback device when it cannot be opened
};

// The one OpenAL device and context, opened on first use. Headless runs and tests keep the loopback output, so
// nothing depends on a sound card and what sounded can be read back sample by sample. Main thread only.
class AudioDevice {
public:
    static constexpr int32_t kLoopbackFrequency = 48000;
    static constexpr int32_t kLoopbackChannels = 2;

    // Takes effect when the device next opens (the first sound, or after Close). An empty name is the default
    // device.
    static void SetPreferredOutput(AudioOutput output, std::string deviceName = {});
    // Opens the device if needed. Loopback also when the system output was asked for and failed (one warning).
    static AudioOutput ActiveOutput();
    // False when not even the loopback device opened: sources stay silent and never play.
    static bool IsAvailable();
    // Drops every source's and clip's device objects (playing sources stop) and closes the device.
    static void Close();

    // Loopback capture: while on, every rendered sample (stereo, interleaved floats) is kept.
    static void SetCaptureEnabled(bool enabled);
    static const std::vector<float>& LoopbackSamples();
    static void ClearLoopbackSamples();
    // Renders `frames` sample frames now, outside the frame loop (tests, benchmarks). Loopback only.
    static void RenderLoopback(int32_t frames);

private:
    friend class AudioClip;
    friend class AudioListener;
    friend class AudioSource;

    struct State;
    static State& Storage();
    static State& Run();  // Storage, with the frame hook installed for this run
    static void Render(State& s, int32_t frames);
    static bool Open();
    static uint32_t BufferOf(AudioClip& clip);  // uploads on first use; 0 when empty or unavailable
    static void ReleaseClip(AudioClip& clip);
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    static void ApplyListener();  // global volume and pause to the device and every source
    static void FrameUpdate();
};

}  // namespace Engine
