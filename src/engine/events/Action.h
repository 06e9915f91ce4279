#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace Engine {

namespace detail {
inline uint64_t NextActionId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

// A callable with identity. Two actions bound to the same member function of the same object compare
// equal, so a listener can be removed with a fresh binding; any other action has the identity of the
// instance it was made as (its copies compare equal to it). A member binding to an engine object (or to an
// interface of one) holds the object's liveness: once the object is destroyed, invoking it does nothing.
template <class... Args>
class Action {
public:
    Action() = default;

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Action> &&
                                                std::is_invocable_v<F&, Args...>>>
    Action(F&& f) : fn_(std::forward<F>(f)), id_(detail::NextActionId()) {}  // NOLINT: implicit by design

    template <class T, class R>
    static Action Bind(T* target, R (T::*method)(Args...)) {
        Action a;
        a.fn_ = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
        a.target_ = target;
        a.life_ = LifeOf(target);
        std::memcpy(a.method_.data(), &method, sizeof(method) <= 16 ? sizeof(method) : 16);
        return a;
    }

    template <class T, class R>
    static Action Bind(const T* target, R (T::*method)(Args...) const) {
        Action a;
        a.fn_ = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
        a.target_ = target;
        a.life_ = LifeOf(target);
        std::memcpy(a.method_.data(), &method, sizeof(method) <= 16 ? sizeof(method) : 16);
        return a;
    }

    void operator()(Args... args) const {
        if (fn_ && (!life_ || life_->alive)) fn_(std::forward<Args>(args)...);
    }
    void Invoke(Args... args) const { (*this)(std::forward<Args>(args)...); }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    // The object a member binding calls, or null; for identity only, it may have been destroyed.
    const void* Target() const { return target_; }

    friend bool operator==(const Action& a, const Action& b) {
        if (!a.fn_ || !b.fn_) return !a.fn_ && !b.fn_;
        if (a.target_ || b.target_) return a.target_ == b.target_ && a.method_ == b.method_;
        return a.id_ == b.id_;
    }

private:
    template <class T>
    static std::shared_ptr<ObjectLife> LifeOf(const T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return target ? static_cast<const Object*>(target)->Life() : nullptr;
        } else if constexpr (std::is_polymorphic_v<T>) {
            auto* obj = dynamic_cast<const Object*>(target);
            return obj ? obj->Life() : nullptr;
        } else {
            return nullptr;
        }
    }

    std::function<void(Args...)> fn_;
    const void* target_ = nullptr;
    std::shared_ptr<ObjectLife> life_;  // null unless the target is an engine object
    std::array<unsigned char, 16> method_{};
    uint64_t id_ = 0;
};

}  // namespace Engine
