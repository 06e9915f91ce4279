#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

// A particle effect's playback state. It plays for Duration() seconds of scaled time, from the start again
// when it loops, and otherwise stops by itself at the end. The calls taking withChildren also reach the
// particle systems below its object.
// PENDING(Renderer): particles are not simulated or drawn yet; headless the component keeps its state only.
class ParticleSystem : public Behaviour {
public:
    static constexpr float kMinDuration = 0.05f;

    void Play(bool withChildren = true);     // from the start, or on from a pause; nothing while playing
    void Stop(bool withChildren = true);     // back to the start, not playing
    void Pause(bool withChildren = true);    // keeps its time; only while playing
    void Clear(bool withChildren = true);    // removes the live particles (none headless); the state stays

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    // Playing with its emission on.
    bool IsEmitting() const { return IsPlaying() && emissionEnabled_; }
    float PlaybackTime() const { return time_; }  // seconds into the current cycle

    bool EmissionEnabled() const { return emissionEnabled_; }
    void SetEmissionEnabled(bool value) { emissionEnabled_ = value; }
    float Duration() const { return duration_; }
    // Only while stopped (an error is logged otherwise and the duration kept); at least kMinDuration.
    void SetDuration(float seconds);
    bool Loop() const { return loop_; }
    void SetLoop(bool value) { loop_ = value; }

    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class Fn>
    void ForEach(bool withChildren, Fn fn);

    State state_ = State::Stopped;
    float time_ = 0.0f;
    float duration_ = 5.0f;  // seconds
    bool loop_ = true;
    bool emissionEnabled_ = true;
};

}  // namespace Engine
