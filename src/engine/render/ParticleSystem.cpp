#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"

namespace Engine {

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        if (s.state_ == State::Stopped) s.time_ = 0.0f;
        s.state_ = State::Playing;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        s.state_ = State::Stopped;
        s.time_ = 0.0f;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        if (s.state_ == State::Playing) s.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool /*withChildren*/) {
    // PENDING(Renderer): removes the live particles of the systems; headless there are none.
}

void ParticleSystem::SetDuration(float seconds) {
    if (state_ != State::Stopped) {
        Log::Error("ParticleSystem: the duration can change only while stopped; kept " + std::to_string(duration_),
                   this);
        return;
    }
    duration_ = std::isfinite(seconds) && seconds > kMinDuration ? seconds : kMinDuration;
}

void ParticleSystem::Update() {
    if (state_ != State::Playing) return;
    time_ += Engine::Time::DeltaTime();
    if (time_ < duration_) return;
    if (loop_) {
        time_ = std::fmod(time_, duration_);
    } else {
        // Nothing is left alive headless, so the end of emission is the end of the effect.
        state_ = State::Stopped;
        time_ = 0.0f;
    }
}

}  // namespace Engine
