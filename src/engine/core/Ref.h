#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace Engine {

// Weak handle to an engine object (or to an interface of one); reads as null once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit by design
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(U* p) {  // NOLINT: implicit by design
        Assign(p);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}  // NOLINT

    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }  // NOLINT: reads like a pointer
    // The pointer last assigned, whether or not it is still alive (for identity comparisons only).
    T* Raw() const { return ptr_; }
    bool IsSet() const { return ptr_ != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.Get() == b.Get();
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    template <class U>
    void Assign(U* p) {
        if (!p) return;
        ptr_ = p;
        if constexpr (std::is_base_of_v<Object, U>) {
            life_ = static_cast<const Object*>(p)->Life();
        } else {
            auto* obj = dynamic_cast<const Object*>(p);
            if (obj) life_ = obj->Life();
        }
    }

    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.Get()));
}

}  // namespace Engine
