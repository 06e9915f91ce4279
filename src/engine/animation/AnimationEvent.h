#pragma once
#include <cstdint>
#include <string>

namespace Engine {

class AnimationClip;

// A call a clip makes at a point of its timeline.
struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    // Set on delivery: the clip the event belongs to.
    const AnimationClip* animationClip = nullptr;
};

// Implemented by behaviours that take the animation events of an animator on their object. Every live
// receiver on the object gets every event (enabled or not, as messages are); each picks by functionName.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& animationEvent) = 0;
};

}  // namespace Engine
