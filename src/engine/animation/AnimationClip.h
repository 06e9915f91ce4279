#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/math/AnimationCurve.h"

namespace Engine {

// One animated value: a property (see AnimationBindings) of the object at path, relative to the animator's
// object ("" is the object itself, "Panel/Icon" a grandchild).
struct AnimationCurveBinding {
    std::string path;
    std::string property;
    AnimationCurve curve;
};

// Curves and events over a length of time. Clamp holds the last frame once the clip has ended; Loop and
// PingPong repeat it.
class AnimationClip {
public:
    class Builder;

    explicit AnimationClip(std::string name = "");

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Seconds; unless set, the time of the latest key or event.
    float Length() const;
    void SetLength(float seconds);
    float FrameRate() const { return frameRate_; }  // = 60 // frames per second
    void SetFrameRate(float fps) { frameRate_ = fps; }
    Engine::WrapMode WrapMode() const { return wrapMode_; }
    void SetWrapMode(Engine::WrapMode mode) { wrapMode_ = mode; }
    bool IsLooping() const { return wrapMode_ != Engine::WrapMode::Clamp; }

    // Replaces the curve of the same path and property.
    void SetCurve(std::string path, std::string_view property, AnimationCurve curve);
    const std::vector<AnimationCurveBinding>& Curves() const { return curves_; }
    // Kept sorted by time; events of the same time keep the order they were added in.
    void AddEvent(AnimationEvent animationEvent);
    const std::vector<AnimationEvent>& Events() const { return events_; }

    // The clip time a state that has played for `time` seconds shows, by the wrap mode.
    float WrapTime(double time) const;

private:
    std::string name_;
    std::optional<float> length_;
    float frameRate_ = 60.0f;
    Engine::WrapMode wrapMode_ = Engine::WrapMode::Clamp;
    std::vector<AnimationCurveBinding> curves_;
    std::vector<AnimationEvent> events_;
};

// Builds a clip by code:
//   AnimationClip::Builder("Show").Length(0.5f).Curve("Panel", Prop::CanvasGroupAlpha, curve).Event(0.5f, "OnShown")
class AnimationClip::Builder {
public:
    explicit Builder(std::string name) : clip_(std::make_shared<AnimationClip>(std::move(name))) {}

    Builder& Length(float seconds);
    Builder& FrameRate(float fps);
    Builder& Wrap(Engine::WrapMode mode);
    Builder& Loop() { return Wrap(Engine::WrapMode::Loop); }
    Builder& Curve(std::string path, std::string_view property, AnimationCurve curve);
    Builder& Event(float time, std::string functionName);
    Builder& Event(float time, std::string functionName, std::string stringParameter);
    Builder& Event(float time, std::string functionName, float floatParameter);
    Builder& Event(float time, std::string functionName, double floatParameter) {
        return Event(time, std::move(functionName), static_cast<float>(floatParameter));
    }
    Builder& Event(float time, std::string functionName, int32_t intParameter);
    Builder& Event(AnimationEvent animationEvent);

    std::shared_ptr<AnimationClip> Build() { return clip_; }
    operator std::shared_ptr<AnimationClip>() { return clip_; }  // NOLINT: reads as the clip it built

private:
    std::shared_ptr<AnimationClip> clip_;
};

}  // namespace Engine
