/*
 * Plays the states of an animator controller and writes the blended curve values to the bound
 * objects. Enabled animators sit in a shared list that one frame hook walks after Update, calling
 * Evaluate on each. An evaluation applies the queued play request, advances time, collects events,
 * tries transitions, samples the curves into channels, writes the channels and delivers the events
 * last. Play and CrossFade only queue a request, and bindings are made lazily on the first
 * evaluation. Writes and events can run arbitrary code, so swapping the controller or rebinding
 * during an evaluation is postponed to its end, and the animator's own survival is checked after
 * each such step.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"

namespace Engine {
namespace {

// Plain flag: the hook's token may die during static destruction, after everything else here.
bool g_hookInstalled = false;

// Owned by the frame hook's closure. When the application drops the hook, the destructor clears
// the flag and the next animator to be enabled installs a new hook. Copying is deleted so that the
// flag is cleared only once, when the last owner goes.
struct HookToken {
    HookToken() = default;
    HookToken(const HookToken&) = delete;
    HookToken& operator=(const HookToken&) = delete;
    ~HookToken() { g_hookInstalled = false; }
};

std::vector<Ref<Animator>>& Listed() {
    static std::vector<Ref<Animator>> animators;
    return animators;
}

// Feeds one byte into a reflected CRC-32, bit by bit. Negating the lowest bit gives a mask of all
// ones or all zeros, so the polynomial is applied without a branch.
constexpr uint32_t Crc32Step(uint32_t crc, uint8_t byte) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    return crc;
}

// Names a parameter or state in a log message. Calls made by hash have no name to show and fall
// back to the number.
std::string Quoted(std::string_view name, int32_t id) {
    return name.empty() ? "with hash " + std::to_string(id) : "'" + std::string(name) + "'";
}

}  // namespace

// The enabled animators, evaluated by one frame hook after Update.
struct AnimatorSystem {
    // Installs the hook if there is none, then lists the animator. The listed_ flag prevents a
    // second entry, which would evaluate the animator twice a frame.
    static void Add(Animator* a) {
        if (!g_hookInstalled) {
            auto token = std::make_shared<HookToken>();
            Application::AddFrameHook(FramePhase::PostUpdate, [token] { Run(); });
            g_hookInstalled = true;
        }
        if (a->listed_) return;
        a->listed_ = true;
        Listed().emplace_back(a);
    }
    static void Remove(Animator* a) {
        if (!a->listed_) return;
        a->listed_ = false;
        std::erase_if(Listed(), [a](const Ref<Animator>& r) { return r.Raw() == a; });
    }
    static void Run() {
        // A snapshot: evaluating one animator may enable, disable or destroy others.
        static std::vector<Ref<Animator>> batch;
        // An animator enabled during this pass is not in the copy and is first evaluated on the
        // next frame. One disabled during the pass still is, hence the check of each entry just
        // before its turn.
        batch = Listed();
        for (auto& r : batch)
            if (Animator* a = r.Get(); a && a->IsActiveAndEnabled()) a->FrameUpdate();
        batch.clear();
        // Drops entries whose animator has been destroyed, so that dead references do not pile up.
        std::erase_if(Listed(), [](const Ref<Animator>& r) { return !r; });
    }
};

// CRC-32 with the usual all-ones start and final inversion, reinterpreted as signed, so hashes can
// be negative: "123456789" gives 0xCBF43926, which is -873187034. A negative hash is therefore
// valid, unlike a negative index.
int32_t Animator::StringToHash(std::string_view name) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : name) crc = Crc32Step(crc, static_cast<uint8_t>(c));
    return static_cast<int32_t>(~crc);
}

// Matches the bare state name as well as the full path, since both hashes are kept for a state.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    int32_t h = Animator::StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Animator::StringToHash(tag) == tagHash; }

// The new controller is in place at once, but the bindings go only after a running evaluation,
// because Write may still be looping over the channels. Binding to the new controller is left to
// the next evaluation.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    if (evaluating_) {
        rebindAfterEvaluation_ = true;
        return;
    }
    Unbind();
    ResetState();
}

// ---- parameters

Animator::Value* Animator::Find(int32_t id, std::string_view name, AnimatorControllerParameterType type) {
    // Shares the const lookup. Casting the const away is sound because this overload is called on
    // a non-const animator.
    return const_cast<Value*>(std::as_const(*this).Find(id, name, type));
}

// Resolves a parameter to its value slot. Without a controller, for an unknown parameter or for
// one of another type it logs a warning and returns null; the setters then do nothing and the
// getters return 0 or false. The name serves only the message, while the id decides.
const Animator::Value* Animator::Find(int32_t id, std::string_view name, AnimatorControllerParameterType type) const {
    if (!controller_) {
        Log::Warning("Animator [" + Name() + "] is not playing a controller", this);
        return nullptr;
    }
    int32_t index = controller_->FindParameter(id);
    if (index < 0) {
        Log::Warning("Animator [" + Name() + "] has no parameter " + Quoted(name, id), this);
        return nullptr;
    }
    if (controller_->Parameters()[static_cast<size_t>(index)].type != type) {
        Log::Warning("Animator [" + Name() + "]: parameter " + Quoted(name, id) + " is of another type", this);
        return nullptr;
    }
    // Parameters may have been added to the controller since the values were created, and the
    // index could then lie past the end of values_.
    SyncValues();
    return &values_[static_cast<size_t>(index)];
}

// Keeps values_ parallel to the controller's parameters by appending defaults for new ones.
// Existing values are untouched: with 2 values and 3 parameters only index 2 is added. Growing may
// move the vector, so pointers from Find are for immediate use.
void Animator::SyncValues() const {
    auto& parameters = controller_->Parameters();
    for (size_t i = values_.size(); i < parameters.size(); ++i)
        values_.push_back({parameters[i].defaultFloat, parameters[i].defaultInt, parameters[i].defaultBool});
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto* v = Find(StringToHash(name), name, AnimatorControllerParameterType::Float)) v->f = value;
}
void Animator::SetFloat(int32_t id, float value) {
    if (auto* v = Find(id, {}, AnimatorControllerParameterType::Float)) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    auto* v = Find(StringToHash(name), name, AnimatorControllerParameterType::Float);
    return v ? v->f : 0.0f;
}
float Animator::GetFloat(int32_t id) const {
    auto* v = Find(id, {}, AnimatorControllerParameterType::Float);
    return v ? v->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int32_t value) {
    if (auto* v = Find(StringToHash(name), name, AnimatorControllerParameterType::Int)) v->i = value;
}
void Animator::SetInteger(int32_t id, int32_t value) {
    if (auto* v = Find(id, {}, AnimatorControllerParameterType::Int)) v->i = value;
}
int32_t Animator::GetInteger(std::string_view name) const {
    auto* v = Find(StringToHash(name), name, AnimatorControllerParameterType::Int);
    return v ? v->i : 0;
}
int32_t Animator::GetInteger(int32_t id) const {
    auto* v = Find(id, {}, AnimatorControllerParameterType::Int);
    return v ? v->i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* v = Find(StringToHash(name), name, AnimatorControllerParameterType::Bool)) v->b = value;
}
void Animator::SetBool(int32_t id, bool value) {
    if (auto* v = Find(id, {}, AnimatorControllerParameterType::Bool)) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    auto* v = Find(StringToHash(name), name, AnimatorControllerParameterType::Bool);
    return v && v->b;
}
bool Animator::GetBool(int32_t id) const {
    auto* v = Find(id, {}, AnimatorControllerParameterType::Bool);
    return v && v->b;
}
// A trigger is stored in the bool slot and stays set until a transition testing it starts,
// ResetTrigger clears it or the state is reset. Setting it twice before then has the effect of
// setting it once.
void Animator::SetTrigger(std::string_view name) {
    if (auto* v = Find(StringToHash(name), name, AnimatorControllerParameterType::Trigger)) v->b = true;
}
void Animator::SetTrigger(int32_t id) {
    if (auto* v = Find(id, {}, AnimatorControllerParameterType::Trigger)) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* v = Find(StringToHash(name), name, AnimatorControllerParameterType::Trigger)) v->b = false;
}
void Animator::ResetTrigger(int32_t id) {
    if (auto* v = Find(id, {}, AnimatorControllerParameterType::Trigger)) v->b = false;
}

int32_t Animator::ParameterCount() const {
    return controller_ ? static_cast<int32_t>(controller_->Parameters().size()) : 0;
}

// ---- playback requests

bool Animator::LayerOk(int32_t layer) const {
    // There is a single layer, 0. A request may also pass -1 to leave the layer open; other
    // indices are logged and refused.
    if (layer == 0 || layer == -1) return true;
    Log::Error("Animator [" + Name() + "]: invalid layer index " + std::to_string(layer), this);
    return false;
}

// Checks and stores a request without touching playback; the next evaluation applies it. The state
// is an index into the controller's states, negative when the lookup failed.
void Animator::Queue(int32_t state, std::string_view name, float normalizedTime, float duration, bool fixedDuration) {
    if (!controller_) {
        Log::Warning("Animator [" + Name() + "] is not playing a controller", this);
        return;
    }
    if (state < 0) {
        Log::Warning("Animator [" + Name() + "] has no state " + Quoted(name, 0), this);
        return;
    }
    // Overwrites a request that is still waiting, so of several calls between two evaluations the
    // last valid one counts.
    request_ = Request{true, state, normalizedTime, duration, fixedDuration};
}

void Animator::Play(std::string_view stateName, int32_t layer, float normalizedTime) {
    if (!LayerOk(layer)) return;
    // A duration of 0 makes this a hard switch. Without a controller the index is -1, but Queue
    // tests for the controller first and reports that instead.
    Queue(controller_ ? controller_->FindState(stateName) : -1, stateName, normalizedTime, 0.0f, true);
}

void Animator::Play(int32_t stateHash, int32_t layer, float normalizedTime) {
    if (!LayerOk(layer)) return;
    Queue(controller_ ? controller_->FindStateByHash(stateHash) : -1, "hash " + std::to_string(stateHash),
          normalizedTime, 0.0f, true);
}

// The duration is a fraction of the current state's duration and is converted to seconds only when
// the request is applied, against the state playing at that moment.
void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int32_t layer,
                         float normalizedTimeOffset) {
    if (!LayerOk(layer)) return;
    Queue(controller_ ? controller_->FindState(stateName) : -1, stateName, normalizedTimeOffset,
          normalizedTransitionDuration, false);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int32_t layer,
                                    float normalizedTimeOffset) {
    if (!LayerOk(layer)) return;
    // Same path as CrossFade, except that the last argument marks the duration as seconds.
    Queue(controller_ ? controller_->FindState(stateName) : -1, stateName, normalizedTimeOffset,
          fixedTransitionDuration, true);
}

// ---- state queries

double Animator::ClipLength(int32_t state) const {
    // Falls back to one second for an invalid state too, so the result is above zero and callers
    // can divide by it.
    if (!controller_ || state < 0 || static_cast<size_t>(state) >= controller_->States().size()) return 1.0;
    auto& clip = controller_->States()[static_cast<size_t>(state)].motion;
    float length = clip ? clip->Length() : 0.0f;
    return length > 0.0f ? length : 1.0;  // a state without a clip lasts a second
}

// The real time one pass of a state takes: a clip of 2 seconds at speed 0.5 lasts 4. The sign of
// the speed does not matter, and at speed 0 the plain clip length stands in for an endless
// duration. The animator's own speed is left out.
double Animator::StateSeconds(int32_t state) const {
    double length = ClipLength(state);
    if (!controller_ || state < 0) return length;
    float speed = std::fabs(controller_->States()[static_cast<size_t>(state)].speed);
    return speed > 0.0f ? length / speed : length;
}

AnimatorStateInfo Animator::Info(const Playback& p) const {
    AnimatorStateInfo info;
    if (!controller_ || p.state < 0 || static_cast<size_t>(p.state) >= controller_->States().size()) return info;
    auto& s = controller_->States()[static_cast<size_t>(p.state)];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.nameHash;
    // Not wrapped: 3 seconds into a 2 second clip gives 1.5, one full pass and half of the second.
    // Playback time already includes the state's speed, so it is divided by the clip length and
    // not by StateSeconds.
    info.normalizedTime = static_cast<float>(p.time / ClipLength(p.state));
    info.length = static_cast<float>(StateSeconds(p.state));
    info.speed = s.speed;
    info.tagHash = s.tagHash;
    info.loop = s.motion && s.motion->IsLooping();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const {
    if (layer != 0) {
        // Called only for its error message. Queries do not accept -1, which LayerOk would let
        // through, so it is passed as 1.
        LayerOk(layer == -1 ? 1 : layer);
        return {};
    }
    return Info(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layer) const {
    if (layer != 0) {
        LayerOk(layer == -1 ? 1 : layer);
        return {};
    }
    // Outside a transition next_ may still hold an earlier target, so the flag decides and not the
    // playback itself.
    return inTransition_ ? Info(next_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int32_t layer) const { return layer == 0 && inTransition_; }

bool Animator::HasState(int32_t layer, int32_t stateHash) const {
    return layer == 0 && controller_ && controller_->FindStateByHash(stateHash) >= 0;
}

// ---- lifecycle

void Animator::OnEnable() { AnimatorSystem::Add(this); }

// Resets parameters and playback unless told to keep them. The bindings stay, so enabling the
// animator again does not search the hierarchy anew.
void Animator::OnDisable() {
    AnimatorSystem::Remove(this);
    if (!keepStateOnDisable_) ResetState();
}

// Looks up all objects and properties again, needed after the hierarchy, the controller's states
// or the registered properties changed. It binds at once and restarts from the default state; when
// called from a write or an event it only leaves a note for the end of Evaluate, and the next
// evaluation binds.
void Animator::Rebind() {
    if (evaluating_) {
        rebindAfterEvaluation_ = true;
        return;
    }
    Unbind();
    if (controller_) Bind();
    ResetState();
}

void Animator::ResetState() {
    current_ = {};
    next_ = {};
    inTransition_ = false;
    transitionDuration_ = transitionElapsed_ = 0.0;
    request_ = {};
    // Has to be emptied first, since SyncValues only appends and would otherwise keep the old
    // values instead of the defaults.
    values_.clear();
    if (!controller_) return;
    SyncValues();
    if (controller_->DefaultState() >= 0) Enter(current_, controller_->DefaultState(), 0.0f);
}

// Channels and the per-state indices into them are cleared together, as either is meaningless
// without the other. Clearing unreceived_ lets missing receivers be reported again after a new
// binding.
void Animator::Unbind() {
    bound_ = false;
    channels_.clear();
    stateChannels_.clear();
    unreceived_.clear();
}

// Walks down one child per path segment, taking the first child of that name. "Panel/Icon" looks
// for "Panel" and then for "Icon" below it; the empty path skips the loop and gives the animator's
// own object. A segment that is not found ends the walk with null.
GameObject* Animator::FindPath(const std::string& path) const {
    GameObject* go = gameObject();
    size_t start = 0;
    while (go && start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        GameObject* found = nullptr;
        for (size_t i = 0; i < go->ChildCount() && !found; ++i)
            if (go->Child(i)->Name() == part) found = go->Child(i);
        go = found;
        start = end + 1;
    }
    return go;
}

// Builds the channels, one per animated object and property, and for each state a list that maps
// its curves to channels. Whatever cannot be resolved is reported once and skipped, so the rest of
// the controller still plays.
void Animator::Bind() {
    Unbind();
    bound_ = true;
    std::set<std::string> reported;
    auto reportOnce = [&](const std::string& what) {
        if (reported.insert(what).second) Log::Warning("Animator [" + Name() + "]: " + what, this);
    };
    // Lets states that animate the same property of the same object share a channel. If Show and
    // Hide both drive the alpha of one panel, their weighted values meet in one sum during a
    // crossfade.
    std::map<std::pair<const Object*, std::string>, int32_t> byTarget;
    for (auto& state : controller_->States()) {
        // Added before the test for a clip, so that the list index equals the state index even for
        // states without one.
        auto& slots = stateChannels_.emplace_back();
        if (!state.motion) continue;
        for (auto& curve : state.motion->Curves()) {
            // Reserves the curve's slot before anything can fail. Each skip below leaves -1 there,
            // and the slots stay aligned with the curve indices.
            slots.push_back(-1);
            GameObject* go = FindPath(curve.path);
            if (!go) {
                reportOnce("no object at path '" + curve.path + "'; its curves are skipped");
                continue;
            }
            auto* resolve = AnimationBindings::Find(curve.property);
            if (!resolve) {
                reportOnce("unknown property " + curve.property + "; its curves are skipped");
                continue;
            }
            auto property = (*resolve)(*go);
            if (!property || !property->target) {
                reportOnce("no " + curve.property + " at path '" + curve.path + "'; its curve is skipped");
                continue;
            }
            auto key = std::make_pair(static_cast<const Object*>(property->target.Get()), curve.property);
            // Offers the next free channel index; if the key is already known, the existing index
            // comes back and the newly resolved property is dropped.
            auto [it, added] = byTarget.try_emplace(key, static_cast<int32_t>(channels_.size()));
            if (added) channels_.push_back({std::move(*property)});
            slots.back() = it->second;
        }
    }
    // Only reports conditions on unknown parameters. They are not removed: ConditionHolds returns
    // false for them on each test.
    auto check = [&](const AnimatorStateTransition& t) {
        for (auto& c : t.conditions)
            if (controller_->FindParameter(StringToHash(c.parameter)) < 0)
                reportOnce("a transition tests the missing parameter " + c.parameter + " and never fires");
    };
    for (auto& t : controller_->AnyStateTransitions()) check(t);
    for (auto& s : controller_->States())
        for (auto& t : s.transitions) check(t);
}

// ---- evaluation

void Animator::Update(float deltaTime) { Evaluate(deltaTime); }

// The route taken by the frame hook. Update with an explicit time step leads to the same
// evaluation, so calling it as well advances the animator further within the frame.
void Animator::FrameUpdate() {
    Evaluate(updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

// Places a playback at a fraction of its clip, so 0.25 of a 2 second clip is 0.5 seconds. No time
// has passed yet, hence previous equals time; fresh makes the starting instant itself count for
// events and exit times.
void Animator::Enter(Playback& p, int32_t state, float normalizedTime) {
    p.state = state;
    p.time = p.previous = static_cast<double>(normalizedTime) * ClipLength(state);
    p.fresh = true;
}

// Leaves the span from previous to time covering just this step, which event collection and exit
// times rely on. A negative speed runs the time backwards.
void Animator::Advance(Playback& p, double step) {
    p.previous = p.time;
    if (p.state < 0) return;
    p.time += step * controller_->States()[static_cast<size_t>(p.state)].speed;
}

// Starts a fade from the current state, or switches at once when the duration is not positive. A
// running transition therefore has a duration above zero, and Evaluate can divide by it.
void Animator::BeginFade(int32_t state, float normalizedTime, double seconds) {
    if (seconds <= 0.0) {
        inTransition_ = false;
        Enter(current_, state, normalizedTime);
        return;
    }
    Enter(next_, state, normalizedTime);
    inTransition_ = true;
    transitionDuration_ = seconds;
    transitionElapsed_ = 0.0;
    // Remembers each property as it is now. Write uses these values for the share of the fade that
    // a state without a curve for the property leaves open.
    for (auto& ch : channels_)
        if (Object* target = ch.property.target.Get()) ch.snapshot = ch.property.get(*target);
}

void Animator::ApplyRequest() {
    if (!request_.pending) return;
    Request r = request_;
    // Cleared before it is acted on, so that it is applied once.
    request_ = {};
    // A request cuts a running fade short: its target becomes the current state, and the new
    // request starts from there.
    if (inTransition_) {
        current_ = next_;
        inTransition_ = false;
    }
    // Negative infinity stands for no given start time. Playing the state that is already current
    // then lets it run on, while another state starts at 0.
    bool keep = std::isinf(r.normalizedTime) && r.normalizedTime < 0.0f;
    if (r.duration <= 0.0f) {
        if (keep && r.state == current_.state) return;
        Enter(current_, r.state, keep ? 0.0f : r.normalizedTime);
        return;
    }
    // A fraction is taken of the state being left: 0.25 of a state lasting 2 seconds is a fade of
    // 0.5 seconds.
    double seconds = r.fixedDuration ? r.duration : r.duration * StateSeconds(current_.state);
    BeginFade(r.state, keep ? 0.0f : r.normalizedTime, seconds);
}

// Bools and triggers answer only to If and IfNot, numbers only to the four comparisons; other
// pairings are false. Integers are compared as floats because the threshold is one.
bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    int32_t index = controller_->FindParameter(StringToHash(c.parameter));
    SyncValues();
    if (index < 0) return false;
    auto type = controller_->Parameters()[static_cast<size_t>(index)].type;
    const Value& v = values_[static_cast<size_t>(index)];
    using T = AnimatorControllerParameterType;
    if (type == T::Bool || type == T::Trigger) {
        if (c.mode == AnimatorConditionMode::If) return v.b;
        if (c.mode == AnimatorConditionMode::IfNot) return !v.b;
        return false;
    }
    float x = type == T::Int ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
        case AnimatorConditionMode::Greater: return x > c.threshold;
        case AnimatorConditionMode::Less: return x < c.threshold;
        case AnimatorConditionMode::Equals: return x == c.threshold;
        case AnimatorConditionMode::NotEqual: return x != c.threshold;
        default: return false;
    }
}

// Tests destination, self-transition, conditions and exit time, in that order. Without conditions
// and exit time a transition can fire on the first test.
bool Animator::CanFire(const AnimatorStateTransition& t, bool anyState) const {
    if (t.destination < 0 || static_cast<size_t>(t.destination) >= controller_->States().size()) return false;
    if (anyState && !t.canTransitionToSelf && t.destination == current_.state) return false;
    for (auto& c : t.conditions)
        if (!ConditionHolds(c)) return false;
    if (!t.hasExitTime) return true;
    double length = ClipLength(current_.state);
    double before = current_.previous / length, now = current_.time / length, e = t.exitTime;
    // From 1 on, the exit time counts from the start of the playback and does not repeat: 1.5
    // holds from the middle of the second pass onwards, so a condition that comes true later can
    // still let it fire.
    if (e >= 1.0) return now >= e;
    // Below 1 the mark recurs in each pass. With exit time 0.75 and a step from 1.6 to 1.8, the
    // mark is 1.75 and was crossed; in the next step, from 1.8 to 1.9, it is still 1.75 and no
    // longer counts.
    double mark = std::floor(now - e) + e;  // the latest point of the loop at fraction e not after now
    // Marks below 0 lie before the state began, as at 0.5 with exit time 0.75, where the mark is
    // -0.25. A fresh playback that starts exactly on the mark counts as crossing it.
    return mark >= 0.0 && (current_.fresh ? mark >= before : mark > before);
}

// Clears the triggers this transition tests, whatever the mode of the condition. Other triggers
// stay set for later transitions.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (auto& c : t.conditions) {
        int32_t index = controller_->FindParameter(StringToHash(c.parameter));
        if (index >= 0 && static_cast<size_t>(index) < values_.size() &&
            controller_->Parameters()[static_cast<size_t>(index)].type == AnimatorControllerParameterType::Trigger)
            values_[static_cast<size_t>(index)].b = false;
    }
}

void Animator::StartTransition(const AnimatorStateTransition& t) {
    ConsumeTriggers(t);
    // Worked out before BeginFade, which may replace the current state that the fraction refers
    // to.
    double seconds = t.hasFixedDuration ? t.duration : t.duration * StateSeconds(current_.state);
    BeginFade(t.destination, t.offset, seconds);
    // The entered playback has covered no time yet, so this picks up just the events at its exact
    // start. A transition without duration has already made it the current state.
    CollectEvents(inTransition_ ? next_ : current_);  // events at its start time
}

// Starts at most one transition. Those from any state come before the current state's own, and
// within each list the first that can fire wins, so their order is their priority.
bool Animator::TryTransitions() {
    if (current_.state < 0) return false;
    for (auto& t : controller_->AnyStateTransitions())
        if (CanFire(t, true)) {
            StartTransition(t);
            return true;
        }
    for (auto& t : controller_->States()[static_cast<size_t>(current_.state)].transitions)
        if (CanFire(t, false)) {
            StartTransition(t);
            return true;
        }
    return false;
}

// Queues the events of one stretch of clip time, excluding its start unless told otherwise and
// including its end, so an event on the border of two frames fires once. If from is after to, the
// stretch runs backwards and events are taken latest first. Each is copied together with a
// reference to its clip, so it outlasts a change of controller before delivery.
void Animator::Gather(const std::shared_ptr<AnimationClip>& clip, double from, double to, bool fromInclusive) {
    auto& events = clip->Events();
    auto take = [&](const AnimationEvent& e) { events_.push_back({e, clip}); };
    if (from <= to) {
        for (auto& e : events)
            if ((fromInclusive ? e.time >= from : e.time > from) && e.time <= to) take(e);
    } else {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if ((fromInclusive ? it->time <= from : it->time < from) && it->time >= to) take(*it);
    }
}

void Animator::CollectEvents(const Playback& p) {
    if (p.state < 0) return;
    auto& clip = controller_->States()[static_cast<size_t>(p.state)].motion;
    if (!clip || clip->Events().empty()) return;
    double a = p.previous, b = p.time;
    if (b < a) return;  // events fire forwards only
    double length = clip->Length();
    // Once a clamped clip has ended, both ends are clamped to its length and the stretch is empty,
    // so its last events do not repeat.
    if (!clip->IsLooping() || length <= 0.0) {
        length = std::max(length, 0.0);
        Gather(clip, std::clamp(a, 0.0, length), std::clamp(b, 0.0, length), p.fresh);
        return;
    }
    bool pingPong = clip->WrapMode() == Engine::WrapMode::PingPong;
    // Splits the step into passes through the clip. With length 2 and a step from 1.5 to 4.5, pass
    // 0 covers 1.5 to 2, pass 1 the whole clip and pass 2 covers 0 to 0.5.
    double first = std::floor(a / length), last = std::floor(b / length);
    constexpr double kMostPasses = 64;  // a frame far longer than the clip fires the latest passes only
    if (last - first > kMostPasses) first = last - kMostPasses;
    for (double k = first; k <= last; k += 1.0) {
        // Both ends are measured from the start of pass k. The max also covers the case where
        // skipped passes put the first pass after the beginning of the step.
        double from = std::max(a, k * length) - k * length;
        double to = std::min(b, (k + 1.0) * length) - k * length;
        // A loop starts again at 0 (its own moment); a ping-pong turns at the moment its last pass ended.
        bool inclusive = k == first ? p.fresh && a >= k * length : !pingPong;
        // Odd passes of a ping-pong run back. The absolute value makes this hold for passes before
        // 0 as well.
        bool backwards = pingPong && std::fmod(std::fabs(k), 2.0) == 1.0;
        // Mirrors the stretch for a returning pass: with length 2, moving from 0.5 to 1 within the
        // pass means going from 1.5 down to 1 in the clip.
        if (backwards)
            Gather(clip, length - from, length - to, inclusive);
        else
            Gather(clip, from, to, inclusive);
    }
}

// Adds one state's curve values, scaled by its weight, to the channels. Each channel also sums the
// weights it received, which tells Write how much of the value is still open.
void Animator::Sample(const Playback& p, float weight) {
    if (weight <= 0.0f || p.state < 0) return;
    if (static_cast<size_t>(p.state) >= stateChannels_.size()) return;  // added after binding: bound on Rebind
    auto& clip = controller_->States()[static_cast<size_t>(p.state)].motion;
    if (!clip) return;
    float t = clip->WrapTime(p.time);
    auto& slots = stateChannels_[static_cast<size_t>(p.state)];
    auto& curves = clip->Curves();
    // Bounded by both lists, because curves added to the clip after binding have no slot yet.
    for (size_t i = 0; i < curves.size() && i < slots.size(); ++i) {
        if (slots[i] < 0) continue;
        auto& ch = channels_[static_cast<size_t>(slots[i])];
        ch.sum += curves[i].curve.Evaluate(t) * weight;
        ch.weight += weight;
    }
}

// Puts the blended values on their targets. Channels without weight are left alone, so a property
// the current state does not animate keeps its last value.
void Animator::Write(const Ref<Animator>& self) {
    for (size_t i = 0; i < channels_.size(); ++i) {
        Channel& ch = channels_[i];
        if (ch.weight <= 0.0f) continue;
        Object* target = ch.property.target.Get();
        if (!target) continue;  // destroyed since it was bound
        // Fills the missing weight from the snapshot. If only the next state animates a property,
        // with value 10 at weight 0.25 and a snapshot of 2, the result is 2.5 + 1.5 = 4.
        float value = ch.weight < 1.0f ? ch.sum + ch.snapshot * (1.0f - ch.weight) : ch.sum;
        if (ch.property.discrete) {
            bool on = value > 0.5f;
            // Flags are set only when they flip, so the code behind the setter does not run each
            // frame.
            if (on != (ch.property.get(*target) > 0.5f)) ch.property.set(*target, on ? 1.0f : 0.0f);
        } else {
            ch.property.set(*target, value);
        }
        if (!self) return;  // the write reached code that destroyed this animator
    }
}

// Hands each event to the receivers on the animator's object. They are looked up again for each
// event, since an earlier one may have added or removed some.
void Animator::Deliver(const Ref<Animator>& self, std::vector<PendingEvent>& events) {
    for (auto& pending : events) {
        if (!self) return;
        // Held as references that notice destruction, because one receiver may destroy the next.
        std::vector<Ref<IAnimationEventReceiver>> receivers;
        for (auto* r : gameObject()->GetComponents<IAnimationEventReceiver>()) receivers.emplace_back(r);
        if (receivers.empty()) {
            // One warning per function name until the next unbinding, or a looping clip would log
            // on each pass.
            if (unreceived_.insert(pending.event.functionName).second)
                Log::Warning("Animator [" + Name() + "]: animation event " + pending.event.functionName + " of clip " +
                                 pending.clip->Name() + " has no receiver",
                             this);
            continue;
        }
        // The pending event owns a reference to the clip, so this plain pointer is valid during
        // the call but should not be kept after it.
        pending.event.animationClip = pending.clip.get();
        for (auto& r : receivers)
            if (auto* receiver = r.Get()) receiver->OnAnimationEvent(pending.event);
    }
}

// One full step. The flag makes it refuse to run inside itself: a receiver that calls Update gets
// an immediate return.
void Animator::Evaluate(float deltaTime) {
    if (evaluating_ || !controller_ || controller_->States().empty()) return;
    // Lives on the stack, so it can still be asked after a write or an event has destroyed the
    // animator.
    Ref<Animator> self(this);
    evaluating_ = true;
    if (!bound_) Bind();
    if (current_.state < 0 && controller_->DefaultState() >= 0) Enter(current_, controller_->DefaultState(), 0.0f);
    // Comes before the time step, so a newly requested state already advances in this evaluation
    // and its starting events are collected along the normal path.
    ApplyRequest();

    double step = static_cast<double>(deltaTime) * speed_;
    Advance(current_, step);
    CollectEvents(current_);
    if (inTransition_) {
        Advance(next_, step);
        CollectEvents(next_);
        // Uses the size of the step, so a fade also completes when the animator runs backwards.
        transitionElapsed_ += std::fabs(step);
        if (transitionElapsed_ >= transitionDuration_) {
            // The target takes over with its time and unfinished step, so it continues without a
            // jump and the exit times below are tested against it.
            current_ = next_;
            inTransition_ = false;
        }
    }
    // Controller transitions do not interrupt a fade, but one that ended just above may be
    // followed by the next in the same step.
    if (!inTransition_) TryTransitions();

    for (auto& ch : channels_) ch.sum = ch.weight = 0.0f;
    // A fade that began in this evaluation has weight 0, so the old state is still shown in full
    // for this frame.
    float w = inTransition_ ? static_cast<float>(std::clamp(transitionElapsed_ / transitionDuration_, 0.0, 1.0)) : 0.0f;
    Sample(current_, 1.0f - w);
    if (inTransition_) Sample(next_, w);
    // Only now, because event collection and exit times both needed to know whether the playback
    // had just begun.
    current_.fresh = next_.fresh = false;

    // Moved to a local so that the list being delivered survives the destruction of the animator.
    auto events = std::move(events_);
    events_.clear();
    // Values are written before events are delivered, so receivers see the objects as this frame
    // leaves them.
    Write(self);
    if (self) Deliver(self, events);
    // The animator is gone, so not even the flag below may be touched.
    if (!self) return;
    evaluating_ = false;
    // Carries out a rebind or controller change asked for during the evaluation. It is safe for
    // the channels now that nothing iterates them; the next evaluation binds again.
    if (rebindAfterEvaluation_) {
        rebindAfterEvaluation_ = false;
        Unbind();
        ResetState();
    }
}

}  // namespace Engine
