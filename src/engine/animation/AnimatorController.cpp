/*
 * Builds the state graph that animators play: parameters, states and transitions are appended to
 * containers and refer to each other by index, with names resolved through hashes when the graph
 * is built. States have to be added before the transitions that connect them or the call that
 * picks the default, since those look the names up at once. The setters return their own object so
 * that calls can be chained on what AddState and the transition methods return. Failed additions
 * and lookups made while building are logged and leave the existing graph as it was.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/io/Log.h"

namespace Engine {

// Appends rather than replaces, so chained calls build up a list of conditions that must all hold.
AnimatorStateTransition& AnimatorStateTransition::When(AnimatorConditionMode mode, std::string parameter,
                                                       float threshold) {
    conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

// Shares one field with NormalizedDuration, the flag telling the unit, so the last of the two
// called wins: Duration(0.5f) is half a second, NormalizedDuration(0.5f) half the source state's
// length.
AnimatorStateTransition& AnimatorStateTransition::Duration(float seconds) {
    hasFixedDuration = true;
    duration = seconds;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::NormalizedDuration(float lengths) {
    hasFixedDuration = false;
    duration = lengths;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::Offset(float normalizedTime) {
    offset = normalizedTime;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::CanTransitionToSelf(bool value) {
    canTransitionToSelf = value;
    return *this;
}

AnimatorState& AnimatorState::Speed(float value) {
    speed = value;
    return *this;
}

AnimatorState& AnimatorState::Tag(std::string value) {
    // Hashed before the move below, which leaves value unspecified.
    tagHash = Animator::StringToHash(value);
    tag = std::move(value);
    return *this;
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

// Keeps hashes unique across all types: a float and a bool of the same name clash, and so would
// two names with equal hashes. Parameters are only ever appended, so an index from FindParameter
// stays valid.
void AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
    parameter.nameHash = Animator::StringToHash(parameter.name);
    if (FindParameter(parameter.nameHash) >= 0) {
        Log::Error("Animator controller [" + name_ + "] already has a parameter " + parameter.name + "; kept the first");
        return;
    }
    parameters_.push_back(std::move(parameter));
}

void AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = AnimatorControllerParameterType::Float;
    p.defaultFloat = defaultValue;
    AddParameter(std::move(p));
}

void AnimatorController::AddInt(std::string name, int32_t defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = AnimatorControllerParameterType::Int;
    p.defaultInt = defaultValue;
    AddParameter(std::move(p));
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = AnimatorControllerParameterType::Bool;
    p.defaultBool = defaultValue;
    AddParameter(std::move(p));
}

void AnimatorController::AddTrigger(std::string name) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = AnimatorControllerParameterType::Trigger;
    AddParameter(std::move(p));
}

int32_t AnimatorController::FindParameter(int32_t nameHash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == nameHash) return static_cast<int32_t>(i);
    return -1;
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip) {
    AnimatorState s;
    s.nameHash = Animator::StringToHash(name);
    // Both hashes need the name intact, so they come before it is moved. A state "Run" gets the
    // hashes of "Run" and "Base Layer.Run".
    s.fullPathHash = Animator::StringToHash(std::string(kBaseLayerName) + "." + name);
    s.name = std::move(name);
    s.motion = std::move(clip);
    // Appending to a deque does not move its elements, which keeps references returned earlier
    // usable. Names are not checked for duplicates; lookups find the first.
    states_.push_back(std::move(s));
    if (defaultState_ < 0) defaultState_ = 0;
    return states_.back();
}

void AnimatorController::SetDefaultState(std::string_view name) {
    // An unknown name leaves the previous default in place.
    int32_t index = FindState(name);
    if (index < 0) {
        Log::Error("Animator controller [" + name_ + "] has no state " + std::string(name) + " to start in");
        return;
    }
    defaultState_ = index;
}

int32_t AnimatorController::FindState(std::string_view name) const {
    return FindStateByHash(Animator::StringToHash(name));
}

int32_t AnimatorController::FindStateByHash(int32_t hash) const {
    // Comparing both hashes lets the short and the full name reach the same state; the earliest
    // match wins.
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].nameHash == hash || states_[i].fullPathHash == hash) return static_cast<int32_t>(i);
    return -1;
}

AnimatorStateTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    int32_t source = FindState(from);
    int32_t destination = FindState(to);
    if (source < 0 || destination < 0) {
        // When both names are unknown, only the source is reported as missing.
        Log::Error("Animator controller [" + name_ + "] has no state " + std::string(source < 0 ? from : to) +
                   "; the transition " + std::string(from) + " -> " + std::string(to) + " is dropped");
        // Gives the caller's chained setters a real object to write to; no state refers to it.
        return discarded_.emplace_back();
    }
    // Appended last, so it is checked after the transitions this state already has.
    auto& t = states_[static_cast<size_t>(source)].transitions.emplace_back();
    t.destination = destination;
    return t;
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
    int32_t destination = FindState(to);
    if (destination < 0) {
        Log::Error("Animator controller [" + name_ + "] has no state " + std::string(to) +
                   "; the transition from any state is dropped");
        return discarded_.emplace_back();
    }
    auto& t = anyState_.emplace_back();
    t.destination = destination;
    return t;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::AnimationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    // Compares pointers, not names: a clip shared by several states is listed once, while two
    // clips of equal name both appear. States without a clip are skipped.
    for (auto& s : states_)
        if (s.motion && std::find(clips.begin(), clips.end(), s.motion) == clips.end()) clips.push_back(s.motion);
    return clips;
}

const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
    // The pointer returned is non-owning and lasts only as long as something still holds the clip.
    for (auto& s : states_)
        if (s.motion && s.motion->Name() == name) return s.motion.get();
    return nullptr;
}

}  // namespace Engine
