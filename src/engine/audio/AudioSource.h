#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

class AudioClip;
class AudioMixerGroup;
class Transform;

// Plays a clip through the audio device. Spatial blend 0 is 2D (heard at the listener), 1 is placed in 3D at
// the object's position relative to the listener; values between move the heard position towards the listener.
// The listener pause holds a playing source (it still reads as playing) unless it ignores the pause.
// Disabling the source stops it.
class AudioSource final : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    AudioClip* Clip() const { return clip_.Get(); }
    // Stops the source.
    void SetClip(AudioClip* clip);

    // From the start, or from the position set while stopped. Nothing without a clip; a warning and nothing
    // while the source is disabled.
    void Play();
    void Stop();  // back to the start
    void Pause();
    void UnPause();
    // True from Play until Stop, Pause or the end of a clip that does not loop; also while held by the
    // listener pause.
    bool IsPlaying() const;

    bool Loop() const { return loop_; }
    void SetLoop(bool loop);

    // The play position. Clamped into the clip; 0 for an empty clip.
    float Time() const;
    void SetTime(float seconds);
    int32_t TimeSamples() const;
    void SetTimeSamples(int32_t samples);

    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0 .. 1
    // 0 holds the play position (silent, still playing); negative values count as 0.
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);  // clamped to 0 .. 1
    bool IgnoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore);
    AudioMixerGroup* OutputAudioMixerGroup() const { return outputGroup_.Get(); }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);

protected:
    void OnDisable() override;

private:
    friend class AudioDevice;

    bool EnsureHandle();
    void ReleaseHandle();  // the device is closing or the clip goes away
    void ApplyGain();
    void ApplyPitch();
    // Starts, holds or resumes the device source to match the state; notices a clip that ended.
    void ApplyPlayState();
    void SyncEnded() const;
    void UpdatePlacement(const Transform* listener);
    int32_t ClampSamples(int64_t samples) const;

    Ref<AudioClip> clip_;
    Ref<AudioMixerGroup> outputGroup_;
    uint32_t handle_ = 0;        // the device source, 0 until first needed
    uint32_t boundBuffer_ = 0;   // the buffer attached to the device source
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool ignoreListenerPause_ = false;
    mutable bool playing_ = false;  // Play until Stop or the end
    mutable bool paused_ = false;   // Pause until UnPause
    mutable bool started_ = false;  // the device source was started since Play
    mutable int32_t pendingOffset_ = 0;  // samples; where the next start begins
};

}  // namespace Engine
