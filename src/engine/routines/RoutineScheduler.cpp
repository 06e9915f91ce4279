/*
 * Keeps a record for each started routine and each task that has had to wait, and resumes those
 * whose wait is over. Start runs a routine up to its first suspension; ArmWait stores what a chain
 * waits for, and Pass tests the stored waits with Ready and resumes the chain's leaf coroutine.
 * Ending takes two stages: stopped or finished records are queued, and EndQueued destroys them
 * once nothing is being resumed, so a frame is not destroyed while it runs. The shared state has
 * no lock, so calls belong on one thread.
 */
#include "engine/routines/RoutineScheduler.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "engine/routines/RoutineRecord.h"

namespace Engine {
namespace {

struct SchedulerState {
    std::vector<std::unique_ptr<RoutineRecord>> records;  // in start order; ended records leave null slots
    size_t holes = 0;
    std::vector<RoutineRecord*> ending;                    // stopped or finished, to end once nothing resumes
    std::unordered_map<uint64_t, RoutineRecord*> byId;
    uint64_t nextId = 1;
    int resumeDepth = 0;
    bool compacting = false;
};

SchedulerState& S() {
    static SchedulerState state;
    return state;
}

// The flag keeps a record from being queued twice; a second entry would point to memory the first
// EndRecord had freed.
void QueueEnd(RoutineRecord& r) {
    if (r.ending) return;
    r.ending = true;
    S().ending.push_back(&r);
}

// Reports only a root routine that ended by itself with an exception. A nested routine's exception
// is rethrown into its parent, and a task keeps its own in its state. The task test must precede
// from_address, which assumes a Routine promise.
void LogFailure(RoutineRecord& r) {
    if (!r.root || r.isTask) return;
    auto h = Routine::Handle::from_address(r.root.address());
    if (!r.finished || r.stopRequested || !h.promise().exception) return;
    try {
        std::rethrow_exception(h.promise().exception);
    } catch (const std::exception& e) {
        Log::Exception(std::string("Routine: ") + e.what(), {}, r.host.Get());
    } catch (...) {
        Log::Exception("Routine: unknown exception", {}, r.host.Get());
    }
}

// Destroys the chain's frames and frees the record.
void EndRecord(RoutineRecord& r) {
    auto& s = S();
    LogFailure(r);
    if (r.hostRaw) std::erase(RoutineScheduler::HostRoutines(r.hostRaw), &r);
    r.hostRaw = nullptr;
    // The root leaves the record before it is destroyed, because destructors in the frame may call
    // back into the scheduler. The id can still be found then, but already reads as not running.
    auto root = std::exchange(r.root, {});
    r.leaf = {};
    r.wait = {};
    if (root) root.destroy();  // may stop other routines: they queue behind this one
    s.byId.erase(r.id);
    ENGINE_ASSERT(r.slot < s.records.size() && s.records[r.slot].get() == &r, "a record sits in its own slot");
    if (r.slot < s.records.size() && s.records[r.slot].get() == &r) {
        // This frees r. The slot stays empty rather than being erased, so the other records' slot
        // indices remain right until CloseHoles.
        s.records[r.slot].reset();
        ++s.holes;
    }
}

void EndQueued() {
    auto& s = S();
    // A call made by a destructor during EndRecord returns here; the outer loop then takes
    // whatever it queued. Each batch is moved out first because the queue may grow meanwhile.
    if (s.resumeDepth > 0 || s.compacting) return;
    s.compacting = true;
    while (!s.ending.empty()) {
        auto batch = std::move(s.ending);
        s.ending.clear();
        for (auto* r : batch) EndRecord(*r);
    }
    s.compacting = false;
}

void CloseHoles() {
    auto& s = S();
    if (s.resumeDepth > 0 || s.holes == 0) return;
    // Erasing keeps the start order, but later records move down: with slots A, null, C, the
    // record C goes from slot 2 to 1.
    std::erase(s.records, nullptr);
    for (size_t i = 0; i < s.records.size(); ++i) s.records[i]->slot = i;
    s.holes = 0;
}

void Resume(RoutineRecord& r) {
    auto& s = S();
    auto leaf = r.leaf;
    // Cleared before resuming, since the coroutine may arm its next wait before resume returns.
    r.wait = {};
    ++s.resumeDepth;
    leaf.resume();
    --s.resumeDepth;
}

bool Ready(RoutineRecord& r, WaitKind pass, int64_t frame) {
    if (r.finished || r.stopRequested || !r.leaf) return false;
    // hasHost tells a routine whose host is gone, which must not resume, from a task, which has no
    // host.
    if (r.hasHost && !r.host) return false;
    const WaitDescriptor& w = r.wait;
    switch (w.kind) {
        case WaitKind::FixedStep: return pass == WaitKind::FixedStep && Application::FixedStepCount() > r.frame;
        case WaitKind::EndOfFrame:
            // A wait issued during frame 10's update ends in that frame's end pass; one issued
            // inside that pass needs frame 11, or the routine would repeat within it.
            return pass == WaitKind::EndOfFrame && (!r.issuedAtEndOfFrame || frame > r.frame);
        default: break;
    }
    if (pass != WaitKind::NextFrame) return false;
    switch (w.kind) {
        case WaitKind::NextFrame: return frame > r.frame;
        case WaitKind::Seconds: return frame > r.frame && Time::TimeAsDouble() >= w.until;
        case WaitKind::RealSeconds: return frame > r.frame && Time::RealtimeSinceStartupAsDouble() >= w.until;
        // Without a predicate, Until never ends, while While ends on the next frame.
        case WaitKind::Until: return frame > r.frame && w.predicate && w.predicate();
        case WaitKind::While: return frame > r.frame && !(w.predicate && w.predicate());
        // No frame test here: an operation that is already done can resume its routine in the
        // frame that issued the wait.
        case WaitKind::Async: return !w.async || w.async->IsDone();
        case WaitKind::Custom:
            if (frame <= r.frame) return false;
            if (w.customLife && !w.customLife->alive) return false;  // its object is gone: waits on
            return !(w.customRef && w.customRef->KeepWaiting());
        default: return false;
    }
}

RoutineRecord& NewRecord() {
    auto& s = S();
    auto record = std::make_unique<RoutineRecord>();
    record->id = s.nextId++;
    record->slot = s.records.size();
    RoutineRecord& r = *record;
    s.byId.emplace(r.id, &r);
    s.records.push_back(std::move(record));
    return r;
}

}  // namespace

RoutineHandle RoutineScheduler::Start(Behaviour* host, Routine routine) {
    if (!routine.Valid()) return {};
    if (!host || !host->IsAlive() || !host->gameObject()->ActiveInHierarchy() || host->destroying_) {
        Log::Error("Routine couldn't be started because the game object is inactive or destroyed.", host);
        return {};
    }
    RoutineRecord& r = NewRecord();
    r.host = host;
    r.hostRaw = host;
    r.hasHost = true;
    host->routines_.push_back(&r);
    auto h = routine.Release();
    r.root = h;
    r.leaf = h;
    h.promise().record = &r;
    // Built before Resume, because a routine that finishes without waiting may have its record
    // freed by EndQueued.
    RoutineHandle handle(r.id);
    Resume(r);
    EndQueued();
    return handle;
}

void RoutineScheduler::Stop(Behaviour* host, const RoutineHandle& handle) {
    auto& s = S();
    auto it = s.byId.find(handle.Id());
    if (it == s.byId.end()) return;
    RoutineRecord& r = *it->second;
    // A host can stop only its own routines; tasks and other hosts' routines are left alone.
    if (!r.hasHost || r.host.Raw() != host) return;
    r.stopRequested = true;
    QueueEnd(r);
    EndQueued();
}

void RoutineScheduler::StopAll(Behaviour* host) {
    if (host->routines_.empty()) return;
    auto list = std::move(host->routines_);
    host->routines_.clear();
    for (auto* r : list) {
        // The list was moved out of the host, so EndRecord must not look for the record there.
        // Finished routines are not marked stopped, which lets their exception still be logged.
        r->hostRaw = nullptr;
        if (!r->finished) r->stopRequested = true;
        QueueEnd(*r);
    }
    EndQueued();
}

bool RoutineScheduler::IsRunning(uint64_t id) {
    auto& s = S();
    auto it = s.byId.find(id);
    return it != s.byId.end() && !it->second->finished && !it->second->stopRequested;
}

size_t RoutineScheduler::RunningCount() {
    size_t n = 0;
    for (auto& r : S().records)
        if (r && !r->finished && !r->stopRequested) ++n;
    return n;
}

void RoutineScheduler::Pass(WaitKind pass) {
    auto& s = S();
    int64_t frame = Time::FrameCount();
    ++s.resumeDepth;  // records stay in their slots until the pass ends
    // Indexed, because a resumed routine may start others and grow the vector. Those are visited
    // in this same pass, where the frame tests in Ready hold back most waits.
    for (size_t i = 0; i < s.records.size(); ++i) {
        RoutineRecord* r = s.records[i].get();
        if (!r) continue;
        bool ready = false;
        try {
            ready = Ready(*r, pass, frame);
        } catch (const std::exception& e) {
            Log::Exception(std::string("Routine wait: ") + e.what(), {}, r->host.Get());
            // A wait test that throws ends its routine; otherwise it would throw again on every
            // pass.
            r->stopRequested = true;
            QueueEnd(*r);
        }
        if (ready) Resume(*r);
    }
    --s.resumeDepth;
    EndQueued();
    CloseHoles();
}

void RoutineScheduler::EndAll() {
    auto& s = S();
    for (auto& r : s.records)
        if (r) {
            r->stopRequested = true;
            QueueEnd(*r);
        }
    EndQueued();
    CloseHoles();
}

void RoutineScheduler::Reset() {
    auto& s = S();
    // Both guards are cleared first, since EndQueued would otherwise return without ending
    // anything.
    s.resumeDepth = 0;
    s.compacting = false;
    EndAll();
    ENGINE_ASSERT(s.records.empty(), "every record ended");
    s = SchedulerState{};
}

std::vector<RoutineRecord*>& RoutineScheduler::HostRoutines(Behaviour* host) { return host->routines_; }

// Does not resume the task, which is already running when it asks for a record. From here the
// record owns the frame.
RoutineRecord* RoutineScheduler::CreateTaskRecord(std::coroutine_handle<> root) {
    RoutineRecord& r = NewRecord();
    r.isTask = true;
    r.root = root;
    r.leaf = root;
    return &r;
}

namespace detail {
RoutineRecord* EnsureRecord(RoutinePromiseBase& promise, std::coroutine_handle<> handle) {
    if (!promise.record) promise.record = RoutineScheduler::CreateTaskRecord(handle);
    return promise.record;
}
void ArmWait(RoutinePromiseBase& promise, std::coroutine_handle<> handle, WaitDescriptor wait) {
    RoutineRecord* r = EnsureRecord(promise, handle);
    // The leaf is the innermost waiting coroutine, so Resume enters it directly; when it finishes,
    // its final suspension passes control to its parent.
    r->leaf = handle;
    // Ready compares against the same counter: a fixed wait armed at step 7 ends once the count
    // reaches 8, however many frames pass.
    r->frame = wait.kind == WaitKind::FixedStep ? Application::FixedStepCount() : Time::FrameCount();
    r->issuedAtEndOfFrame = Application::InEndOfFramePass();
    r->wait = std::move(wait);
}
void ClearWait(RoutineRecord* record) {
    // Ready returns false for None, so passes skip the chain until the awaited coroutine resumes
    // it.
    if (record) record->wait.kind = WaitKind::None;
}
void MarkFinished(RoutineRecord* record) {
    // Only queued, because the root is still inside its final suspension.
    record->finished = true;
    QueueEnd(*record);
}
void MarkTaskFrameGone(RoutineRecord* record) {
    record->finished = true;
    // The task destroys its own frame, so the root is cleared to keep EndRecord from destroying it
    // again.
    record->root = {};
    QueueEnd(*record);
}
bool IsStopRequested(const RoutineRecord* record) { return record->stopRequested; }
int64_t CurrentFixedStep() { return Application::FixedStepCount(); }
double CurrentTime() { return Time::TimeAsDouble(); }
double CurrentRealtime() { return Time::RealtimeSinceStartupAsDouble(); }
}  // namespace detail

}  // namespace Engine
