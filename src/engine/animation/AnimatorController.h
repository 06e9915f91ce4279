#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace Engine {

enum class AnimatorControllerParameterType : int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    int32_t nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int32_t defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode : int32_t { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

// If/IfNot test a bool or trigger; Greater/Less a float or int; Equals/NotEqual an int.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

// A transition fires when all its conditions hold and, with an exit time, once the source state's normalized
// time reaches it (an exit time below 1 is met on every loop, at that fraction). It then cross-fades
// linearly over its duration; 0 switches at once. Triggers in its conditions are consumed when it fires.
struct AnimatorStateTransition {
    int32_t destination = -1;  // state index
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.75f;         // normalized time of the source state
    bool hasFixedDuration = true;   // duration in seconds; otherwise in lengths of the source state
    float duration = 0.25f;
    float offset = 0.0f;            // normalized time the destination starts at
    bool canTransitionToSelf = true;  // any-state transitions only

    AnimatorStateTransition& When(AnimatorConditionMode mode, std::string parameter, float threshold = 0.0f);
    AnimatorStateTransition& If(std::string parameter) { return When(AnimatorConditionMode::If, std::move(parameter)); }
    AnimatorStateTransition& IfNot(std::string parameter) {
        return When(AnimatorConditionMode::IfNot, std::move(parameter));
    }
    AnimatorStateTransition& Greater(std::string parameter, float threshold) {
        return When(AnimatorConditionMode::Greater, std::move(parameter), threshold);
    }
    AnimatorStateTransition& Less(std::string parameter, float threshold) {
        return When(AnimatorConditionMode::Less, std::move(parameter), threshold);
    }
    AnimatorStateTransition& Equals(std::string parameter, int32_t value) {
        return When(AnimatorConditionMode::Equals, std::move(parameter), static_cast<float>(value));
    }
    AnimatorStateTransition& NotEqual(std::string parameter, int32_t value) {
        return When(AnimatorConditionMode::NotEqual, std::move(parameter), static_cast<float>(value));
    }
    AnimatorStateTransition& ExitTime(float normalizedTime);
    AnimatorStateTransition& Duration(float seconds);
    AnimatorStateTransition& NormalizedDuration(float lengths);
    AnimatorStateTransition& Offset(float normalizedTime);
    AnimatorStateTransition& CanTransitionToSelf(bool value);
};

struct AnimatorState {
    std::string name;
    int32_t nameHash = 0;      // of the name
    int32_t fullPathHash = 0;  // of "Base Layer." + name
    std::shared_ptr<AnimationClip> motion;  // none: the state holds nothing and lasts a second
    float speed = 1.0f;
    std::string tag;
    int32_t tagHash = 0;
    std::deque<AnimatorStateTransition> transitions;  // checked in order, the first that fires wins

    AnimatorState& Speed(float value);
    AnimatorState& Tag(std::string value);
};

// States, parameters and transitions of one layer ("Base Layer"). Build it before animators use it; an
// animator that plays it while it changes picks the change up on Rebind.
class AnimatorController {
public:
    static constexpr std::string_view kBaseLayerName = "Base Layer";

    explicit AnimatorController(std::string name = "");
    const std::string& Name() const { return name_; }

    void AddFloat(std::string name, float defaultValue = 0.0f);
    void AddInt(std::string name, int32_t defaultValue = 0);
    void AddBool(std::string name, bool defaultValue = false);
    void AddTrigger(std::string name);
    const std::vector<AnimatorControllerParameter>& Parameters() const { return parameters_; }
    // Index of the parameter, -1 when none.
    int32_t FindParameter(int32_t nameHash) const;

    // The first state added is the default one. References stay valid as more are added.
    AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> clip = nullptr);
    void SetDefaultState(std::string_view name);
    int32_t DefaultState() const { return defaultState_; }
    const std::deque<AnimatorState>& States() const { return states_; }
    // Index of the state by its name or "Base Layer." + name, -1 when none.
    int32_t FindState(std::string_view name) const;
    // Index by name hash or full-path hash, -1 when none.
    int32_t FindStateByHash(int32_t hash) const;

    // An unknown state is logged; the transition returned then belongs to nothing.
    AnimatorStateTransition& AddTransition(std::string_view from, std::string_view to);
    AnimatorStateTransition& AddAnyStateTransition(std::string_view to);
    // Checked before the current state's own transitions.
    const std::deque<AnimatorStateTransition>& AnyStateTransitions() const { return anyState_; }

    // Each distinct clip of the states, in state order.
    std::vector<std::shared_ptr<AnimationClip>> AnimationClips() const;
    // The first of those named name, or null.
    const AnimationClip* FindClip(std::string_view name) const;

private:
    void AddParameter(AnimatorControllerParameter parameter);

    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::deque<AnimatorState> states_;
    std::deque<AnimatorStateTransition> anyState_;
    int32_t defaultState_ = -1;
    std::deque<AnimatorStateTransition> discarded_;
};

}  // namespace Engine
