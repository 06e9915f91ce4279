/*
 * Stores an animation clip's curves and time-sorted events, and converts the time a state has
 * played into a time within the clip. The length is either set explicitly or derived from the
 * content on each call, and WrapTime depends on it. The builder methods forward to the clip's own
 * setters, so clips built by code follow the same rules as clips edited directly.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationClip::AnimationClip(std::string name) : name_(std::move(name)) {}

// Scans the curves and events on each call while no length is set. With curves ending at 0.4 and
// 0.5 and an event at 0.6 the result is 0.6; with no keys or events it is 0.
float AnimationClip::Length() const {
    if (length_) return *length_;
    float end = 0.0f;
    for (auto& c : curves_)
        if (c.curve.Length() > 0) end = std::max(end, c.curve.Keys().back().time);
    for (auto& e : events_) end = std::max(end, e.time);
    return end;
}

// Negative, infinite and NaN lengths become 0. That still counts as set, so the length is no
// longer derived from the keys.
void AnimationClip::SetLength(float seconds) { length_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f; }

void AnimationClip::SetCurve(std::string path, std::string_view property, AnimationCurve curve) {
    for (auto& c : curves_)
        if (c.path == path && c.property == property) {
            // Replaced in place, so the curve keeps its index. Animators match curves to their
            // bound channels by index.
            c.curve = std::move(curve);
            return;
        }
    curves_.push_back({std::move(path), std::string(property), std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent animationEvent) {
    // Finds the first event later than the new one, which places the new event behind those of
    // equal time.
    auto it = std::upper_bound(events_.begin(), events_.end(), animationEvent.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(it, std::move(animationEvent));
}

// Takes a double so that a state that has played for long keeps its precision until the time is
// folded into the clip.
float AnimationClip::WrapTime(double time) const {
    float length = Length();
    if (length <= 0.0f) return 0.0f;
    switch (wrapMode_) {
        case Engine::WrapMode::Loop:
            // With a length of 2, time 5 gives 1 and time -0.5 gives 1.5. Time 2 gives 0: the end
            // of one pass is the start of the next.
            return static_cast<float>(time - std::floor(time / length) * length);
        case Engine::WrapMode::PingPong: {
            // Folds into a there-and-back period of twice the length, then mirrors the second
            // half. With a length of 2, time 3 gives 1 on the way back.
            double t = time - std::floor(time / (2.0 * length)) * 2.0 * length;
            return static_cast<float>(t <= length ? t : 2.0 * length - t);
        }
        case Engine::WrapMode::Clamp:
            break;
    }
    return static_cast<float>(std::clamp(time, 0.0, static_cast<double>(length)));
}

// Builder calls change the one clip the builder holds. Build hands out that same clip, not a copy,
// so later calls still alter it.
AnimationClip::Builder& AnimationClip::Builder::Length(float seconds) {
    clip_->SetLength(seconds);
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::FrameRate(float fps) {
    clip_->SetFrameRate(fps);
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Wrap(Engine::WrapMode mode) {
    clip_->SetWrapMode(mode);
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Curve(std::string path, std::string_view property,
                                                      AnimationCurve curve) {
    clip_->SetCurve(std::move(path), property, std::move(curve));
    return *this;
}

// The overloads with separate arguments fill in an event and pass it to the one taking an
// AnimationEvent; parameters not given keep their defaults.
AnimationClip::Builder& AnimationClip::Builder::Event(float time, std::string functionName) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    return Event(std::move(e));
}

AnimationClip::Builder& AnimationClip::Builder::Event(float time, std::string functionName,
                                                      std::string stringParameter) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    e.stringParameter = std::move(stringParameter);
    return Event(std::move(e));
}

AnimationClip::Builder& AnimationClip::Builder::Event(float time, std::string functionName, float floatParameter) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    e.floatParameter = floatParameter;
    return Event(std::move(e));
}

AnimationClip::Builder& AnimationClip::Builder::Event(float time, std::string functionName, int32_t intParameter) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    e.intParameter = intParameter;
    return Event(std::move(e));
}

AnimationClip::Builder& AnimationClip::Builder::Event(AnimationEvent animationEvent) {
    clip_->AddEvent(std::move(animationEvent));
    return *this;
}

}  // namespace Engine
