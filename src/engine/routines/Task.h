#pragma once
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/events/Action.h"
#include "engine/routines/Routine.h"

namespace Engine {

namespace detail {

template <class T>
struct TaskState {
    bool done = false;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr exception;
    std::coroutine_handle<> continuation;
    RoutineRecord* continuationRecord = nullptr;  // the awaiting chain's record, while it waits
    std::vector<Action<>> callbacks;
};

template <class T>
struct TaskPromiseCommon : RoutinePromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    TaskPromiseCommon() { isTask = true; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto state = h.promise().state;
            RoutineRecord* record = h.promise().record;
            if (record) detail::MarkTaskFrameGone(record);  // the frame is destroyed below
            state->done = true;
            auto next = std::exchange(state->continuation, {});
            // A chain stopped earlier in this pass ends with its record instead of resuming.
            if (auto* waiting = std::exchange(state->continuationRecord, nullptr); waiting && detail::IsStopRequested(waiting))
                next = {};
            auto callbacks = std::move(state->callbacks);
            h.destroy();
            for (auto& cb : callbacks) cb();
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->exception = std::current_exception(); }
};

template <class T>
struct TaskPromiseReturn : TaskPromiseCommon<T> {
    template <class U>
    void return_value(U&& v) {
        this->state->value.emplace(std::forward<U>(v));
    }
};
template <>
struct TaskPromiseReturn<void> : TaskPromiseCommon<void> {
    void return_void() { this->state->value = true; }
};

}  // namespace detail

// An eager asynchronous task on the main thread: runs at once until its first wait, may resume on later
// frames, stores its result or exception. Awaiting it resumes the awaiter as soon as it completes.
template <class T = void>
class [[nodiscard]] Task {
public:
    using State = detail::TaskState<T>;

    struct promise_type : detail::TaskPromiseReturn<T> {
        Task get_return_object() { return Task(this->state); }
    };

    Task() = default;
    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}

    bool IsValid() const { return static_cast<bool>(state_); }
    bool IsCompleted() const { return state_ && state_->done; }
    bool IsFaulted() const { return IsCompleted() && state_->exception; }
    std::exception_ptr Exception() const { return state_ ? state_->exception : nullptr; }
    // The result; rethrows the stored exception. Only valid once completed.
    decltype(auto) Result() const {
        if (!IsCompleted()) throw std::logic_error("Task is not completed");
        if (state_->exception) std::rethrow_exception(state_->exception);
        if constexpr (!std::is_void_v<T>) return (*state_->value);
    }
    void ContinueWith(Action<> callback) const {
        if (!state_) return;
        if (state_->done)
            callback();
        else
            state_->callbacks.push_back(std::move(callback));
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        std::coroutine_handle<> waiting;
        bool await_ready() const noexcept { return !state || state->done; }
        template <detail::RoutinePromise P>
        void await_suspend(std::coroutine_handle<P> h) {
            // A waiting task is owned by its record, so a teardown can end it.
            if (h.promise().isTask) detail::EnsureRecord(h.promise(), h);
            detail::ClearWait(h.promise().record);
            waiting = h;
            state->continuation = h;
            state->continuationRecord = h.promise().record;
        }
        T await_resume() {
            waiting = {};
            if (state->exception) std::rethrow_exception(state->exception);
            if constexpr (!std::is_void_v<T>) return std::move(*state->value);
        }
        Awaiter(std::shared_ptr<State> s) : state(std::move(s)) {}  // NOLINT
        Awaiter(Awaiter&& o) noexcept : state(std::move(o.state)), waiting(std::exchange(o.waiting, {})) {}
        ~Awaiter() {
            // The waiting coroutine was destroyed before the task completed.
            if (waiting && state && state->continuation == waiting) {
                state->continuation = {};
                state->continuationRecord = nullptr;
            }
        }
    };
    Awaiter operator co_await() const { return Awaiter(state_); }

private:
    std::shared_ptr<State> state_;
};

}  // namespace Engine
