#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/animation/AnimationBindings.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"

namespace Engine {

enum class AnimatorUpdateMode : int32_t {
    Normal = 0,        // scaled frame time
    UnscaledTime = 2,  // real frame time: runs while the game is paused
};

struct AnimatorStateInfo {
    int32_t fullPathHash = 0;
    int32_t shortNameHash = 0;
    float normalizedTime = 0.0f;  // whole part: completed loops (keeps growing past 1 for a clip that holds)
    float length = 0.0f;          // seconds of one pass at the state's speed
    float speed = 1.0f;
    float speedMultiplier = 1.0f;
    int32_t tagHash = 0;
    bool loop = false;

    // Matches the state's name or "Base Layer." + name.
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

// Plays an AnimatorController on its object: parameters drive the transitions between states, each state's
// clip writes the properties it binds under the object. Enabled animators are evaluated once per frame after
// Update and the routines resumed after it, before LateUpdate. Disabling it resets it (default state from
// the start, parameters to their defaults) unless KeepAnimatorStateOnDisable is set; the values it wrote
// stay. One layer for now: layer arguments accept 0 (and -1, "the layer that has it").
//
// Each evaluation: pending Play/CrossFade, the states advance, their events are gathered, a cross-fade that
// has run its course ends, else the first transition that fires (any-state ones first) starts; a cross-fade
// is not interrupted by transitions. Values are then written: a cross-fade blends linearly, a property only
// one side animates blending with its value when the fade began; properties no state animates are left
// alone. Events of both sides of a fade are delivered last, after every write. Clip properties are bound
// on the first evaluation (and on Rebind); a missing object or component is logged once per binding.
class Animator : public Behaviour {
public:
    // The hash parameters and states are known by (CRC-32 of the UTF-8 bytes).
    static int32_t StringToHash(std::string_view name);

    const std::shared_ptr<AnimatorController>& RuntimeAnimatorController() const { return controller_; }
    // Binds and resets to the controller's default state.
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);

    float Speed() const { return speed_; }  // = 1 // multiplies every state's speed
    void SetSpeed(float value) { speed_ = value; }
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    bool KeepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepAnimatorStateOnDisable(bool value) { keepStateOnDisable_ = value; }

    // Unknown names and type mismatches are logged and ignored (getters answer the type's zero).
    void SetFloat(std::string_view name, float value);
    void SetFloat(int32_t id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int32_t id) const;
    void SetInteger(std::string_view name, int32_t value);
    void SetInteger(int32_t id, int32_t value);
    int32_t GetInteger(std::string_view name) const;
    int32_t GetInteger(int32_t id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int32_t id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int32_t id) const;
    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int32_t id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int32_t id);
    int32_t ParameterCount() const;

    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    // Switches to the state at the next evaluation. With kKeepTime the state starts from 0, or goes on
    // where it is when it is already playing.
    void Play(std::string_view stateName, int32_t layer = -1, float normalizedTime = kKeepTime);
    void Play(int32_t stateHash, int32_t layer = -1, float normalizedTime = kKeepTime);
    // Cross-fades to the state at the next evaluation over a duration in lengths of the current state (or
    // seconds); the destination starts at the offset (kKeepTime: 0). A cross-fade under way ends at once.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int32_t layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int32_t layer = -1,
                              float normalizedTimeOffset = kKeepTime);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
    // The destination of the cross-fade under way; an empty info when none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layer) const;
    bool IsInTransition(int32_t layer) const;
    bool HasState(int32_t layer, int32_t stateHash) const;
    int32_t LayerCount() const { return controller_ ? 1 : 0; }

    // Resolves the bindings again (objects or components added since) and resets to the default state.
    void Rebind();
    // Evaluates deltaTime seconds now, whatever the update mode (also while disabled).
    using Behaviour::Update;
    void Update(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct AnimatorSystem;

    struct Playback {
        int32_t state = -1;
        double time = 0.0;        // seconds played, state speed applied
        double previous = 0.0;    // time at the previous evaluation
        bool fresh = true;        // its first evaluation: events at its start time fire too
    };
    struct Channel {
        AnimatedProperty property;
        float snapshot = 0.0f;  // value when the cross-fade began: stands in for a side that does not animate it
        float sum = 0.0f;
        float weight = 0.0f;
    };
    struct Request {
        bool pending = false;
        int32_t state = -1;
        float normalizedTime = kKeepTime;
        float duration = 0.0f;
        bool fixedDuration = true;
    };
    struct PendingEvent {
        AnimationEvent event;
        std::shared_ptr<AnimationClip> clip;  // outlives a controller swap during delivery
    };

    void FrameUpdate();
    void Evaluate(float deltaTime);
    void ResetState();
    void Bind();
    void Unbind();
    void ApplyRequest();
    void StartTransition(const AnimatorStateTransition& t);
    void Enter(Playback& p, int32_t state, float normalizedTime);
    bool TryTransitions();
    bool CanFire(const AnimatorStateTransition& t, bool anyState) const;
    bool ConditionHolds(const AnimatorCondition& c) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);
    void Sample(const Playback& p, float weight);
    void CollectEvents(const Playback& p);
    void Deliver(const Ref<Animator>& self, std::vector<PendingEvent>& events);
    void Write(const Ref<Animator>& self);
    double ClipLength(int32_t state) const;
    AnimatorStateInfo Info(const Playback& p) const;
    struct Value;
    // The value of the parameter, or null (logged) when there is none of that type; name only for the log.
    Value* Find(int32_t id, std::string_view name, AnimatorControllerParameterType type);
    const Value* Find(int32_t id, std::string_view name, AnimatorControllerParameterType type) const;
    bool LayerOk(int32_t layer) const;
    void SyncValues() const;
    void Queue(int32_t state, std::string_view name, float normalizedTime, float duration, bool fixedDuration);
    void BeginFade(int32_t state, float normalizedTime, double seconds);
    void Gather(const std::shared_ptr<AnimationClip>& clip, double from, double to, bool fromInclusive);
    void Advance(Playback& p, double step);
    double StateSeconds(int32_t state) const;
    GameObject* FindPath(const std::string& path) const;

    std::shared_ptr<AnimatorController> controller_;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable_ = false;

    struct Value {
        float f = 0.0f;
        int32_t i = 0;
        bool b = false;
    };
    mutable std::vector<Value> values_;  // per parameter of the controller; grows with it
    Playback current_;
    Playback next_;
    bool inTransition_ = false;
    double transitionDuration_ = 0.0;  // seconds
    double transitionElapsed_ = 0.0;
    Request request_;

    bool bound_ = false;
    std::vector<Channel> channels_;
    std::vector<std::vector<int32_t>> stateChannels_;  // per state, per curve of its clip: channel or -1
    std::vector<PendingEvent> events_;
    std::unordered_set<std::string> unreceived_;  // event names already reported as having no receiver
    bool evaluating_ = false;
    bool rebindAfterEvaluation_ = false;  // asked for while its channels were being written
    bool listed_ = false;  // in the evaluated list; a destroyed animator's entry reads null and is dropped
};

}  // namespace Engine
