#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/events/Action.h"
#include "engine/routines/Routine.h"

namespace Engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
}  // namespace Engine

namespace Tavro::Audio {

class AudioStream;

// A handle to a started sound: live while its stream plays, empty for good once the stream stops. Copies share
// the same state. Once live, a handle logs every access made after the sound is gone; the shared Empty handle
// stays silent. As a routine wait it holds while the sound is live. Main thread only.
class PlayingSound : public Engine::YieldInstruction {
public:
    static constexpr const char* kCompletedMessage = "Can not access the stream because it is already completed!";

    PlayingSound() = default;
    // Live only over a playing stream; the handle empties itself when the stream stops.
    explicit PlayingSound(const std::shared_ptr<AudioStream>& stream);

    static const PlayingSound& Empty();

    bool IsEmpty() const;
    bool IsPlaying() const { return !IsEmpty(); }
    bool IsSequence() const;

    // Queries; a gone sound answers the value after the colon.
    bool IsPaused() const;                          // false
    float Volume() const;                           // 1
    bool Mute() const;                              // false
    bool Loop() const;                              // false
    bool IgnoreListenerPause() const;               // false
    Engine::AudioClip* Clip() const;                // null
    float Time() const;                             // 0
    int32_t Loops() const;                          // 0
    float Pitch() const;                            // 1
    Engine::AudioMixerGroup* MixerGroup() const;    // null
    float Length() const;                           // 0.1
    float TimeLeft() const;                         // 0.1
    explicit operator float() const { return TimeLeft(); }

    // Setters; nothing happens when the sound is gone.
    const PlayingSound& Volume(float volume) const;  // negative means 1
    const PlayingSound& Pitch(float pitch) const;
    const PlayingSound& MixerGroup(Engine::AudioMixerGroup* group) const;
    // A sequence's remaining plays; -1 loops for ever.
    const PlayingSound& Loops(int32_t repetitions) const;
    const PlayingSound& Loop(bool loop) const;
    const PlayingSound& Mute(bool mute) const;
    const PlayingSound& Time(float seconds) const;
    const PlayingSound& FadeVolume(float target, float duration, Engine::Action<> callback = {}) const;
    const PlayingSound& Pause(bool paused) const;
    void Stop() const;
    void Stop(float fade_duration) const;
    // Live: added to the sound's listeners; gone: called next frame.
    const PlayingSound& OnComplete(Engine::Action<> action) const;
    const PlayingSound& OnStop(Engine::Action<> action) const;

    const PlayingSound& Wait() const { return *this; }
    void Dispose();
    // True with the source only for a live sound on a pooled source.
    bool TryGetSource(Engine::AudioSource*& source) const;
    std::shared_ptr<AudioStream> Stream() const;

    // Holds while live; an empty handle holds while new sounds are refused.
    bool KeepWaiting() override;

    // Both live on the same stream.
    bool Equals(const PlayingSound& other) const;
    // Both empty, or both live on the same stream.
    friend bool operator==(const PlayingSound& a, const PlayingSound& b) { return a.Stream() == b.Stream(); }

private:
    struct State {
        std::weak_ptr<AudioStream> stream;
        Engine::Action<> onStreamStop;
        bool allowWarnings = false;
    };
    // The live stream, or null after logging the completed message when this handle once was live.
    std::shared_ptr<AudioStream> Checked() const;

    std::shared_ptr<State> state;
};

// Waits while the handle holds.
inline Engine::WaitFor operator co_await(const PlayingSound& sound) {
    return Engine::WaitFor(std::make_shared<PlayingSound>(sound));
}

}  // namespace Tavro::Audio

template <>
struct std::hash<Tavro::Audio::PlayingSound> {
    size_t operator()(const Tavro::Audio::PlayingSound& sound) const noexcept {
        return std::hash<const void*>()(sound.Stream().get());
    }
};
