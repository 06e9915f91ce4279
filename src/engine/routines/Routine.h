#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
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
    // The liveness of the object this instruction lives in (itself, when it is an engine object), or null when
    // nothing but the waiter's own care keeps it alive.
    std::shared_ptr<ObjectLife> Liveness() const;

protected:
    // For an instruction held inside an engine object: waits on it stop reading it once the owner is destroyed.
    void SetLivenessOwner(const Object* owner);

private:
    std::shared_ptr<ObjectLife> ownerLife_;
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

// One scheduled coroutine chain; the scheduler's own record (engine/routines/RoutineRecord.h).
struct RoutineRecord;

// What a suspended routine waits for.
struct WaitDescriptor {
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    std::function<bool()> predicate;
    AsyncOperationPtr async;
    std::shared_ptr<YieldInstruction> custom;  // kept alive by the wait
    YieldInstruction* customRef = nullptr;
    std::shared_ptr<ObjectLife> customLife;     // when set, customRef is only read while this reads alive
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
// Suspends the chain on a scheduler wait; the coroutine is resumed when the wait is over.
void ArmWait(RoutinePromiseBase& promise, std::coroutine_handle<> handle, WaitDescriptor wait);
// The chain awaits something that resumes it directly (a nested routine, a task): no scheduler wait.
void ClearWait(RoutineRecord* record);
// The chain's root routine (or a task with a record) ran to its end.
void MarkFinished(RoutineRecord* record);
// The task's frame is about to be destroyed by the task itself.
void MarkTaskFrameGone(RoutineRecord* record);
bool IsStopRequested(const RoutineRecord* record);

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
                if (p.record) detail::MarkFinished(p.record);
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
            detail::ClearWait(pp.record);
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
int64_t CurrentFixedStep();
double CurrentTime();
double CurrentRealtime();

// GCC 12 destroys a lambda written inside a co_await expression twice (it keeps a bitwise copy of it), so the
// captures of `co_await WaitUntil([p] { ... })` are freed twice. The predicate waits refuse such a temporary
// there; name the lambda first. Captures with nothing to destroy (this, references, numbers) are harmless.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ <= 12
inline constexpr bool kCoAwaitDestroysLambdasTwice = true;
#else
inline constexpr bool kCoAwaitDestroysLambdasTwice = false;
#endif

template <class F>
concept PredicateFreedTwice = kCoAwaitDestroysLambdasTwice && !std::is_lvalue_reference_v<F> &&
                              !std::is_trivially_destructible_v<std::remove_cvref_t<F>> &&
                              !std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>;

template <class Derived>
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    template <RoutinePromise P>
    void await_suspend(std::coroutine_handle<P> h) {
        ArmWait(h.promise(), h, static_cast<Derived*>(this)->Descriptor());
    }
};
}  // namespace detail

struct NextFrame : detail::WaitBase<NextFrame> {
    WaitDescriptor Descriptor() { return {WaitKind::NextFrame}; }
};
struct EndOfFrame : detail::WaitBase<EndOfFrame> {
    WaitDescriptor Descriptor() { return {WaitKind::EndOfFrame}; }
};
// Resumes after the next fixed step's physics and contact events.
struct FixedStep : detail::WaitBase<FixedStep> {
    WaitDescriptor Descriptor() { return {WaitKind::FixedStep}; }
};
// Scaled game time.
struct WaitSeconds : detail::WaitBase<WaitSeconds> {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    WaitDescriptor Descriptor() { return {WaitKind::Seconds, detail::CurrentTime() + seconds}; }
};
struct WaitRealSeconds : detail::WaitBase<WaitRealSeconds> {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    double seconds;
    WaitDescriptor Descriptor() { return {WaitKind::RealSeconds, detail::CurrentRealtime() + seconds}; }
};
struct WaitUntil : detail::WaitBase<WaitUntil> {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    template <class F>
        requires detail::PredicateFreedTwice<F>
    explicit WaitUntil(F&&) = delete;  // a temporary lambda owning its captures: name it first
    std::function<bool()> predicate;
    WaitDescriptor Descriptor() { return {WaitKind::Until, 0.0, std::move(predicate)}; }
};
struct WaitWhile : detail::WaitBase<WaitWhile> {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    template <class F>
        requires detail::PredicateFreedTwice<F>
    explicit WaitWhile(F&&) = delete;  // a temporary lambda owning its captures: name it first
    std::function<bool()> predicate;
    WaitDescriptor Descriptor() { return {WaitKind::While, 0.0, std::move(predicate)}; }
};
struct WaitAsync : detail::WaitBase<WaitAsync> {
    explicit WaitAsync(AsyncOperationPtr o) : op(std::move(o)) {}
    AsyncOperationPtr op;
    bool await_ready() const noexcept { return !op || op->IsDone(); }
    WaitDescriptor Descriptor() {
        WaitDescriptor w{WaitKind::Async};
        w.async = std::move(op);
        return w;
    }
};
// Waits while the instruction keeps waiting. A shared instruction is kept alive by the wait. A plain reference
// is read only while its liveness holds (the instruction's own, when it is an engine object, or the owner it
// names): once that object is destroyed the wait never ends, and the routine ends with its host.
struct WaitFor : detail::WaitBase<WaitFor> {
    explicit WaitFor(std::shared_ptr<YieldInstruction> i) : shared(std::move(i)), ref(shared.get()) {}
    explicit WaitFor(YieldInstruction& i) : ref(&i) {}
    std::shared_ptr<YieldInstruction> shared;
    YieldInstruction* ref = nullptr;
    WaitDescriptor Descriptor() {
        WaitDescriptor w{WaitKind::Custom};
        if (!shared && ref) w.customLife = ref->Liveness();
        w.custom = std::move(shared);
        w.customRef = ref;
        return w;
    }
};

inline WaitAsync operator co_await(const AsyncOperationPtr& op) { return WaitAsync(op); }

}  // namespace Engine
