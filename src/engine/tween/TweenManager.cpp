/*
 * Keeps the tweens in reusable slots and moves their timelines once per frame from a PostUpdate
 * hook. Update passes the frame's time to Advance, which calls Goto to start the tween, apply its
 * value or move a sequence's children, and fire callbacks; reaching the end leads through Finish
 * to End. A handle names a slot and a serial, so one left over from an earlier tween in that slot
 * finds nothing. Callbacks may create or end tweens in the middle of a pass, so End only marks
 * them, and Compact frees storage once the outermost BusyScope closes.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "engine/math/Mathf.h"

namespace Engine {
namespace {

// Plain flags: the hook's token may die during static destruction, after the state below.
bool g_hookInstalled = false;
// Set when the hook dies; DropStale reads and clears it the next time it runs while nothing is
// busy.
bool g_hookDropped = false;

// Shared by the copies of the hook's lambda, so its destructor runs when the last copy goes. That
// is how the manager learns that the frame hooks were cleared.
struct HookToken {
    HookToken() = default;
    HookToken(const HookToken&) = delete;
    HookToken& operator=(const HookToken&) = delete;
    ~HookToken() {
        g_hookInstalled = false;
        g_hookDropped = true;
    }
};

struct State {
    std::vector<std::unique_ptr<TweenCore>> slots;
    // Slots whose core is null or cleared; Allocate takes the last one first.
    std::vector<uint32_t> freeSlots;
    // Top-level tweens in creation order; ended and newly nested ones leave at the next compaction.
    std::vector<TweenCore*> active;
    // Ended tweens keep their slot until Compact releases them.
    std::vector<TweenCore*> ended;
    uint64_t nextSerial = 1;  // survives drops, so old handles never match
    int32_t busy = 0;         // callbacks may be running: no storage is released
    int32_t rewinding = 0;    // a restart rewinds a sequence without calling its callbacks
    // Some tween in active has gained a parent and must leave that list.
    bool nestedDirty = false;
    bool recycling = false;
    bool safeMode = true;
    TweenLogLevel logLevel = TweenLogLevel::Default;
};

State& S() {
    static State state;
    return state;
}

void Release(TweenCore* core) {
    auto& s = S();
    uint32_t slot = core->slot;
    // A recycled core stays in its slot for the next tween. Otherwise the slot is emptied before
    // the core is destroyed, and in both cases the slot is offered for reuse only afterwards,
    // because destroying callbacks may run code that allocates.
    if (s.recycling || core->recyclable) {
        core->Clear();
    } else {
        std::unique_ptr<TweenCore> dead = std::move(s.slots[slot]);
        dead.reset();
    }
    s.freeSlots.push_back(slot);
}

void Compact() {
    auto& s = S();
    if (s.ended.empty() && !s.nestedDirty) return;
    // Keeps a BusyScope opened during the releases from starting a second Compact; the loop picks
    // up whatever ended meanwhile.
    ++s.busy;
    do {
        s.nestedDirty = false;
        // The pointers must leave active before Release destroys the cores they point to.
        std::erase_if(s.active, [](const TweenCore* c) { return c->state == TweenState::Ended || c->parent; });
        auto ended = std::move(s.ended);
        s.ended.clear();
        // Destroying callbacks may run code that makes or ends tweens.
        for (TweenCore* core : ended) Release(core);
    } while (!s.ended.empty() || s.nestedDirty);
    --s.busy;
}

// Scopes nest, and only the outermost one compacts, so TweenCore references held inside it stay
// valid while callbacks kill tweens.
class BusyScope {
public:
    BusyScope() { ++S().busy; }
    ~BusyScope() {
        if (--S().busy == 0) Compact();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

class RewindScope {
public:
    // A count rather than a flag, since rewinding a sequence can rewind another one nested in it.
    RewindScope() { ++S().rewinding; }
    ~RewindScope() { --S().rewinding; }
    RewindScope(const RewindScope&) = delete;
    RewindScope& operator=(const RewindScope&) = delete;
};

// Forgets the tweens of a run whose frame hooks were cleared, without calling anything of theirs.
void DropStale() {
    auto& s = S();
    if (!g_hookDropped || s.busy > 0) return;
    g_hookDropped = false;
    // Moved to a local, so the old cores die on return, when the state is already empty and
    // consistent for any code their destructors run.
    auto slots = std::move(s.slots);
    s.slots.clear();
    s.freeSlots.clear();
    s.active.clear();
    s.ended.clear();
    s.nestedDirty = false;
}

// Update and KillTarget call this before opening their BusyScope, because DropStale does nothing
// while busy is above zero.
State& M() {
    DropStale();
    return S();
}

void EnsureHook() {
    DropStale();
    if (g_hookInstalled) return;
    auto token = std::make_shared<HookToken>();
    Application::AddFrameHook(FramePhase::PostUpdate, [token] {
        TweenManager::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    });
    g_hookInstalled = true;
}

bool Alive(const TweenCore& c) { return c.state == TweenState::Active; }

// Kills the outermost sequence, not just the failing child. If that root is already completing or
// has ended, the error is only logged.
void Fault(TweenCore& c, std::string_view what) {
    TweenManager::Error(std::string("Tween: a callback failed: ") + std::string(what) + "; the tween was killed");
    TweenCore* root = c.Root();
    if (Alive(*root)) TweenManager::Kill(*root, false);
}

// Callers that go on using the tween check Alive afterwards, because f itself or Fault may have
// ended it.
template <class F>
void Guard(TweenCore& c, F&& f) {
    if (!S().safeMode) {
        f();
        return;
    }
    try {
        f();
    } catch (const std::exception& e) {
        Fault(c, e.what());
    } catch (...) {
        Fault(c, "unknown exception");
    }
}

void Fire(TweenCore& c, const std::function<void()>& fn) {
    if (!fn) return;
    auto call = fn;  // the callback may replace itself
    Guard(c, call);
}

// The state changes before any callback runs, so a Kill made from onKill finds the tween no longer
// alive and returns. Children end first, so their onKill runs before the sequence's own.
void End(TweenCore& c) {
    c.state = TweenState::Ended;
    S().ended.push_back(&c);
    for (auto& item : c.items)
        if (item.tween && item.tween->state != TweenState::Ended) End(*item.tween);
    Fire(c, c.onKill);
}

// The moment of the timeline just after the delay: which loop, where in it, and whether it is the end.
struct Loc {
    int64_t loop = 0;
    double pos = 0;
    bool end = false;
};

// With duration 2 and 3 loops, t = 5 gives loop 2 at position 1, and t = 6 gives the end: loop 2
// at position 2. A moment on an inner boundary belongs to the next loop, so t = 2 is loop 1 at
// position 0.
Loc Locate(const TweenCore& c, double t, bool atSpan) {
    const double d = c.duration;
    if (!(d > 0.0)) return {0, 0.0, true};
    // The caller already knows this is the end; dividing could round to just short of it.
    if (atSpan) return {static_cast<int64_t>(c.loops) - 1, d, true};
    // The upper bound keeps the later cast to int64_t in range.
    double k = std::clamp(std::floor(t / d), 0.0, 1e15);
    if (!c.Endless() && k >= c.loops) return {static_cast<int64_t>(c.loops) - 1, d, true};
    return {static_cast<int64_t>(k), std::clamp(t - k * d, 0.0, d), false};
}

// Position in the loop's own time, running backwards in the odd loops of a yoyo.
double Effective(const TweenCore& c, const Loc& at) {
    // With duration 2, position 0.5 in loop 1 of a yoyo becomes 1.5.
    return c.loopType == LoopType::Yoyo && (at.loop & 1) ? c.duration - at.pos : at.pos;
}

bool Goto(TweenCore& c, double to);

void Rewind(TweenCore& seq) {
    RewindScope scope;
    // Goes from last to first, so when several children drive the same value, the earliest one
    // writes last and its start value stands.
    for (size_t i = seq.items.size(); i-- > 0;) {
        TweenCore* child = seq.items[i].tween;
        if (!child || !Alive(*child) || !child->started || child->elapsed == 0.0) continue;
        Goto(*child, 0.0);
        if (!Alive(seq)) return;
    }
}

// Used when a move goes back into the delay. The started flag stays set, so onStart does not run a
// second time.
void RenderStart(TweenCore& c) {
    if (c.isSequence) Rewind(c);
    else if (c.track) Guard(c, [&] { c.track->Apply(0.0f); });
}

// Moves a sequence's items from a to b within one loop. Forward, callbacks in (a, b] run (and one at a
// when inclusive, at the start of a loop); backward, those in [b, a).
void MoveItems(TweenCore& seq, double a, double b, bool inclusive) {
    auto& items = seq.items;
    if (b >= a) {
        for (size_t i = 0; i < items.size(); ++i) {
            const SequenceItem& item = items[i];
            // Items are sorted by start, so nothing after this one is due yet.
            if (item.start > b) break;
            if (item.tween) {
                TweenCore& child = *item.tween;
                if (!Alive(child)) continue;
                // For a child starting at 1 with span 2, b = 2.5 gives 1.5, and b = 5 gives 2, its
                // end.
                double local = std::min(b - item.start, child.Span());
                // Passes over a child already in place, such as a finished one. An unstarted child
                // goes on even at 0, so that one of zero length still starts and completes.
                if (child.started && local == child.elapsed) continue;
                // A child gets onComplete here and not through Finish, which would end it and
                // leave nothing to play in the next loop.
                if (Goto(child, local) && Alive(child)) Fire(child, child.onComplete);
            } else if (S().rewinding == 0 && (item.start > a || (inclusive && item.start == a))) {
                Fire(seq, item.callback);
            }
            if (!Alive(seq)) return;
        }
    } else {
        for (size_t i = items.size(); i-- > 0;) {
            const SequenceItem& item = items[i];
            if (item.tween) {
                TweenCore& child = *item.tween;
                if (!Alive(child) || !child.started) continue;
                // A child that starts after b goes back to 0, and one still reaching beyond b
                // stops part of the way.
                double local = std::clamp(b - item.start, 0.0, child.Span());
                if (local == child.elapsed) continue;
                Goto(child, local);
            } else if (S().rewinding == 0 && item.start >= b && item.start < a) {
                Fire(seq, item.callback);
            }
            if (!Alive(seq)) return;
        }
    }
}

// Plays each loop passed to its end before entering the next, so a long frame skips no callback.
// With duration 2 and restarting loops, going from 1.5 in loop 0 to 0.5 in loop 1 moves 1.5 to 2,
// fires onStepComplete, rewinds, then moves 0 to 0.5.
void MoveSequence(TweenCore& c, const Loc& from, const Loc& to, bool fresh) {
    bool inclusive = fresh;
    double s = fresh ? 0.0 : Effective(c, from);
    for (int64_t k = from.loop; k < to.loop; ++k) {
        double loopEnd = c.loopType == LoopType::Yoyo && (k & 1) ? 0.0 : c.duration;
        MoveItems(c, s, loopEnd, inclusive);
        if (!Alive(c)) return;
        Fire(c, c.onStepComplete);
        if (!Alive(c)) return;
        if (c.loopType == LoopType::Restart) {
            Rewind(c);
            if (!Alive(c)) return;
            s = 0.0;
            // The new loop begins at 0, so callbacks placed exactly there must run again.
            inclusive = true;
        } else {
            // A yoyo turns round where it stands. A callback at the turning point has just run, so
            // the next move leaves it out.
            s = loopEnd;
            inclusive = false;
        }
    }
    MoveItems(c, s, Effective(c, to), inclusive);
}

// Moves c's timeline to `to` (seconds since it began, delay included; at most its span). Returns true when
// this move reached the end.
bool Goto(TweenCore& c, double to) {
    const double from = c.elapsed;
    c.elapsed = to;
    if (to < c.delay) {
        if (c.started && to < from) RenderStart(c);
        c.atEnd = false;
        return false;
    }
    // The first move past the delay starts the tween: the track's Start comes before onStart, and
    // both come before any value is applied.
    const bool fresh = !c.started;
    if (fresh) {
        c.started = true;
        if (c.track) Guard(c, [&] { c.track->Start(); });
        if (!Alive(c)) return false;
        Fire(c, c.onStart);
        if (!Alive(c)) return false;
    }
    const bool atSpan = !c.Endless() && to >= c.Span();
    const Loc fromLoc = fresh ? Loc{} : Locate(c, std::max(from - c.delay, 0.0), false);
    const Loc toLoc = Locate(c, to - c.delay, atSpan);
    // A first move counts as forward even when the time has not changed, so a zero-length tween
    // can complete in a frame of zero time.
    const bool forward = fresh || to > from;
    if (c.isSequence) {
        MoveSequence(c, fromLoc, toLoc, fresh);
    } else if (c.track) {
        // A zero duration goes straight to the end value. Easing is applied to the mirrored
        // position, so a yoyo retraces the same curve backwards.
        float progress = c.duration > 0.0 ? static_cast<float>(Effective(c, toLoc) / c.duration) : 1.0f;
        float eased = Easing::Evaluate(c.ease, progress);
        Guard(c, [&] { c.track->Apply(eased); });
    }
    if (!Alive(c)) return false;
    Fire(c, c.onUpdate);
    if (!Alive(c)) return false;
    // The atEnd flag lets the end be reported once; moving back from it allows another report.
    const bool reachedEnd = forward && toLoc.end && !c.atEnd;
    c.atEnd = toLoc.end;
    if (forward) {
        // A sequence reports the loops it passed through while moving its items.
        int64_t steps = c.isSequence ? 0 : toLoc.loop - fromLoc.loop;
        // The last loop has no following loop to count it. With duration 1 and 3 loops, going from
        // 0.5 to 3 crosses 2 boundaries and adds 1 here, giving 3 steps.
        if (reachedEnd) ++steps;
        for (; steps > 0; --steps) {
            Fire(c, c.onStepComplete);
            if (!Alive(c)) return false;
        }
    }
    return reachedEnd;
}

// Completing does not count as alive, so Kill or Complete called from onComplete returns at once,
// and End runs a single time.
void Finish(TweenCore& c) {
    if (!Alive(c)) return;
    c.state = TweenState::Completing;
    Fire(c, c.onComplete);
    End(c);
}

void Advance(TweenCore& c, double dt) {
    // The negated test also turns a NaN step into 0.
    if (!(dt > 0.0)) dt = 0.0;
    double to = c.elapsed + dt;
    if (!c.Endless() || !(c.duration > 0.0)) to = std::min(to, c.Span());
    if (Goto(c, to)) Finish(c);
}

TweenCore& Allocate() {
    EnsureHook();
    auto& s = S();
    uint32_t slot;
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    // The slot holds a pointer, so references to a core survive growth of the slots vector.
    if (!s.slots[slot]) s.slots[slot] = std::make_unique<TweenCore>();
    TweenCore& c = *s.slots[slot];
    c.slot = slot;
    // Serials start at 1 and are not reused, which leaves 0 free to mark an empty handle.
    c.serial = s.nextSerial++;
    c.state = TweenState::Active;
    s.active.push_back(&c);
    return c;
}

bool TopLevel(const TweenCore* c) { return Alive(*c) && !c->parent; }

}  // namespace

TweenId TweenManager::Create(std::unique_ptr<TweenTrack> track, float duration) {
    TweenCore& c = Allocate();
    c.track = std::move(track);
    c.duration = static_cast<double>(Mathf::NonNegative(duration));
    return {c.slot, c.serial};
}

TweenId TweenManager::CreateSequence() {
    TweenCore& c = Allocate();
    c.isSequence = true;
    return {c.slot, c.serial};
}

TweenCore* TweenManager::Find(TweenId id) {
    auto& s = M();
    if (id.serial == 0 || id.slot >= s.slots.size()) return nullptr;
    TweenCore* c = s.slots[id.slot].get();
    if (!c || c->serial != id.serial || !Alive(*c)) return nullptr;
    return c;
}

TweenCore* TweenManager::FindControllable(TweenId id, std::string_view operation) {
    TweenCore* c = Find(id);
    if (!c) {
        // An empty handle stays silent even at the verbose level.
        if (id.serial != 0) Verbose(std::string("Tween: ") + std::string(operation) + " on a tween that has ended");
        return nullptr;
    }
    if (c->parent) {
        Warn(std::string("Tween: ") + std::string(operation) + " on a tween inside a sequence; the sequence controls it");
        return nullptr;
    }
    return c;
}

TweenCore* TweenManager::FindUnstarted(TweenId id, std::string_view operation) {
    TweenCore* c = FindControllable(id, operation);
    // A tween still waiting in its delay has not started and can be changed.
    if (c && c->started) {
        Warn(std::string("Tween: ") + std::string(operation) + " on a tween that has already started");
        return nullptr;
    }
    return c;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    auto& s = M();
    BusyScope busy;
    // Tweens made during the pass wait for the next one.
    const size_t count = s.active.size();
    // Goes by index because a callback may append to active and move its storage. Entries are not
    // erased during the pass, since compaction waits for the scope to close.
    for (size_t i = 0; i < count; ++i) {
        TweenCore* c = s.active[i];
        if (!TopLevel(c) || !c->playing) continue;
        Advance(*c, c->unscaled ? unscaledDeltaTime : deltaTime);
    }
}

void TweenManager::Kill(TweenCore& core, bool complete) {
    if (!Alive(core)) return;
    BusyScope busy;
    // An endless tween has no end to move to, so it is ended without onComplete.
    if (complete && !core.Endless()) Complete(core);
    else End(core);
}

void TweenManager::Complete(TweenCore& core) {
    if (!Alive(core)) return;
    if (core.Endless()) {
        Warn("Tween: Complete on a tween with endless loops, which has no end");
        return;
    }
    BusyScope busy;
    // Fires the start, update and step callbacks still due. If one of them kills the tween, Finish
    // does nothing.
    Goto(core, core.Span());
    Finish(core);
}

bool TweenManager::Place(TweenCore& sequence, double atTime, TweenId id, bool join) {
    TweenCore* t = Find(id);
    if (!t || t == &sequence || t->parent || t->started) {
        Warn("Tween: a sequence takes only an active tween that has not started and is in no sequence");
        return false;
    }
    if (t->Endless()) {
        Warn("Tween: a tween with endless loops plays one loop in a sequence");
        // Must come before Span is read below, because the sequence needs a finite length.
        t->loops = 1;
    }
    // Joining reuses the start of the last placed tween; PlaceCallback does not change that value.
    double start = join ? sequence.lastPlaced : std::max(atTime, 0.0);
    t->parent = &sequence;
    sequence.lastPlaced = start;
    auto& items = sequence.items;
    // Inserting after equal starts keeps items with the same start in the order they were added.
    auto at = std::upper_bound(items.begin(), items.end(), start,
                               [](double value, const SequenceItem& item) { return value < item.start; });
    items.insert(at, SequenceItem{start, t, {}});
    // A tween of span 2 placed at 2 makes a sequence of 3 seconds last 4; one that fits inside
    // leaves the length alone.
    sequence.duration = std::max(sequence.duration, start + t->Span());
    S().nestedDirty = true;
    return true;
}

// The callback sits at the current end and adds no length, so a tween appended later starts at the
// same moment but after it in the list.
void TweenManager::PlaceCallback(TweenCore& sequence, std::function<void()> callback) {
    auto& items = sequence.items;
    double start = sequence.duration;
    auto at = std::upper_bound(items.begin(), items.end(), start,
                               [](double value, const SequenceItem& item) { return value < item.start; });
    items.insert(at, SequenceItem{start, nullptr, std::move(callback)});
}

int32_t TweenManager::PauseAll() {
    int32_t count = 0;
    for (TweenCore* c : M().active)
        if (TopLevel(c) && c->playing) {
            c->playing = false;
            ++count;
        }
    return count;
}

int32_t TweenManager::PlayAll() {
    int32_t count = 0;
    for (TweenCore* c : M().active)
        if (TopLevel(c) && !c->playing) {
            c->playing = true;
            ++count;
        }
    return count;
}

std::vector<Tween> TweenManager::PausedTweens() {
    std::vector<Tween> paused;
    for (TweenCore* c : M().active)
        if (TopLevel(c) && !c->playing) paused.emplace_back(TweenId{c->slot, c->serial});
    return paused;
}

int32_t TweenManager::KillAll() { return KillTarget(nullptr, false); }

// A null target matches every top-level tween, which is what KillAll relies on.
int32_t TweenManager::KillTarget(const void* target, bool complete) {
    auto& s = M();
    BusyScope busy;
    // Handles are gathered first because an onKill may create or end other tweens. Find then skips
    // victims already gone, and they are not counted.
    std::vector<TweenId> victims;
    for (TweenCore* c : s.active)
        if (TopLevel(c) && (!target || c->target == target)) victims.push_back({c->slot, c->serial});
    int32_t count = 0;
    for (const TweenId& id : victims)
        if (TweenCore* c = Find(id)) {
            Kill(*c, complete);
            ++count;
        }
    return count;
}

int32_t TweenManager::ActiveCount() {
    int32_t count = 0;
    for (const TweenCore* c : M().active)
        if (TopLevel(c)) ++count;
    return count;
}

void TweenManager::SetRecycling(bool recycling) { M().recycling = recycling; }
bool TweenManager::Recycling() { return M().recycling; }
void TweenManager::SetSafeMode(bool safeMode) { M().safeMode = safeMode; }
bool TweenManager::SafeMode() { return M().safeMode; }
void TweenManager::SetLogLevel(TweenLogLevel level) { M().logLevel = level; }
TweenLogLevel TweenManager::LogLevel() { return M().logLevel; }

void TweenManager::Warn(std::string_view message) {
    if (S().logLevel != TweenLogLevel::ErrorsOnly) Log::Warning(message);
}
void TweenManager::Error(std::string_view message) { Log::Error(message); }
void TweenManager::Verbose(std::string_view message) {
    if (S().logLevel == TweenLogLevel::Verbose) Log::Info(message);
}

}  // namespace Engine
