#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/scenes/AsyncOperation.h"

namespace Engine {

class Behaviour;

// Anything a routine can wait on that says itself when it is done.
class YieldInstruction {
public:
    virtual ~YieldInstruction() = default;
    virtual bool KeepWaiting() = 0;
};

enum class WaitKind {
    None,        // not waiting on the scheduler (running, finished, or awaiting a task/child routine)
    NextFrame,
    EndOfFrame,
    FixedStep,
    Seconds,
    RealSeconds,
    Until,
    While,
    Async,
    Custom,
};

// One scheduled coroutine chain: a started routine (with its nested routines) or a free-running task.
struct RoutineRecord {
    uint64_t id = 0;
    Ref<Behaviour> host;           // null for tasks
    bool hasHost = false;
    std::coroutine_handle<> root;  // owned: destroyed when the record ends
    std::coroutine_handle<> leaf;  // the coroutine to resume when the wait is over
    WaitKind kind = WaitKind::None;
    int64_t frame = 0;             // frame (or fixed step) in which the wait was issued
    bool issuedAtEndOfFrame = false;
    double until = 0.0;
    std::function<bool()> predicate;
    AsyncOperationPtr async;
    std::shared_ptr<YieldInstruction> custom;
    YieldInstruction* customRef = nullptr;
    bool finished = false;
    bool stopRequested = false;
    bool isTask = false;
};

namespace detail {

struct RoutinePromiseBase {
    RoutineRecord* record = nullptr;
    std::coroutine_handle<> continuation;  // parent routine awaiting this one
    std::exception_ptr exception;
    bool isTask = false;
};

// The record of the chain the coroutine belongs to; a task gets a record of its own when it first needs one.
RoutineRecord* EnsureRecord(RoutinePromiseBase& promise, std::coroutine_handle<> handle);
// Makes the coroutine its record's leaf, to be resumed when the wait being armed is over.
RoutineRecord* PrepareWait(RoutinePromiseBase& promise, std::coroutine_handle<> handle);

template <class P>
concept RoutinePromise = std::is_base_of_v<RoutinePromiseBase, P>;

}  // namespace detail

// The engine's coroutine. Lazy: StartRoutine (or awaiting it from another routine) starts it.
class [[nodiscard]] Routine {
public:
    struct promise_type : detail::RoutinePromiseBase {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.record) p.record->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it at once as a nested part of the awaiting one; the awaiter resumes in the
    // same pass in which it finishes.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <detail::RoutinePromise P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
            auto& pp = parent.promise();
            auto& cp = child.promise();
            cp.continuation = parent;
            cp.isTask = pp.isTask;
            cp.record = pp.isTask ? detail::EnsureRecord(pp, parent) : pp.record;
            if (pp.record) pp.record->kind = WaitKind::None;
            return child;
        }
        void await_resume() {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };
    Awaiter operator co_await() && { return Awaiter{handle_}; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Handle of a started routine; stays valid (and reads as not running) after the routine ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t Id() const { return id_; }
    bool IsRunning() const;
    explicit operator bool() const { return id_ != 0; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.id_ == b.id_; }

private:
    uint64_t id_ = 0;
};

// ---- Waits -------------------------------------------------------------------------------------------

namespace detail {
int64_t CurrentFrame();
int64_t CurrentFixedStep();
bool InEndOfFramePass();
double CurrentTime();
double CurrentRealtime();

template <class Derived>
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    template <RoutinePromise P>
    void await_suspend(std::coroutine_handle<P> h) {
        RoutineRecord* r = PrepareWait(h.promise(), h);
        r->frame = CurrentFrame();
        r->issuedAtEndOfFrame = InEndOfFramePass();
        static_cast<Derived*>(this)->Arm(*r);
    }
};
}  // namespace detail

struct NextFrame : detail::WaitBase<NextFrame> {
    void Arm(RoutineRecord& r) { r.kind = WaitKind::NextFrame; }
};
struct EndOfFrame : detail::WaitBase<EndOfFrame> {
    void Arm(RoutineRecord& r) { r.kind = WaitKind::EndOfFrame; }
};
struct FixedStep : detail::WaitBase<FixedStep> {
    void Arm(RoutineRecord& r) {
        r.kind = WaitKind::FixedStep;
        r.frame = detail::CurrentFixedStep();
    }
};
// Scaled game time.
struct WaitSeconds : detail::WaitBase<WaitSeconds> {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    void Arm(RoutineRecord& r) {
        r.kind = WaitKind::Seconds;
        r.until = detail::CurrentTime() + seconds;
    }
};
struct WaitRealSeconds : detail::WaitBase<WaitRealSeconds> {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    double seconds;
    void Arm(RoutineRecord& r) {
        r.kind = WaitKind::RealSeconds;
        r.until = detail::CurrentRealtime() + seconds;
    }
};
struct WaitUntil : detail::WaitBase<WaitUntil> {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    void Arm(RoutineRecord& r) {
        r.kind = WaitKind::Until;
        r.predicate = std::move(predicate);
    }
};
struct WaitWhile : detail::WaitBase<WaitWhile> {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    void Arm(RoutineRecord& r) {
        r.kind = WaitKind::While;
        r.predicate = std::move(predicate);
    }
};
struct WaitAsync : detail::WaitBase<WaitAsync> {
    explicit WaitAsync(AsyncOperationPtr o) : op(std::move(o)) {}
    AsyncOperationPtr op;
    bool await_ready() const noexcept { return !op || op->IsDone(); }
    void Arm(RoutineRecord& r) {
        r.kind = WaitKind::Async;
        r.async = std::move(op);
    }
};
// Waits while the instruction keeps waiting; a shared instruction is kept alive by the wait, a plain
// reference must outlive it.
struct WaitFor : detail::WaitBase<WaitFor> {
    explicit WaitFor(std::shared_ptr<YieldInstruction> i) : shared(std::move(i)), ref(shared.get()) {}
    explicit WaitFor(YieldInstruction& i) : ref(&i) {}
    std::shared_ptr<YieldInstruction> shared;
    YieldInstruction* ref = nullptr;
    void Arm(RoutineRecord& r) {
        r.kind = WaitKind::Custom;
        r.custom = std::move(shared);
        r.customRef = ref;
    }
};

inline WaitAsync operator co_await(const AsyncOperationPtr& op) { return WaitAsync(op); }

}  // namespace Engine
