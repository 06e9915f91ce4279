#pragma once
#include <algorithm>
#include <limits>
#include <type_traits>

namespace Engine {

// a + b, held at the type's limits instead of overflowing.
template <class T>
    requires std::is_integral_v<T>
constexpr T SaturatingAdd(T a, T b) {
    T sum{};
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    return sum;
}

// value clamped into the range of the narrower integer type To.
template <class To, class From>
    requires std::is_integral_v<To> && std::is_integral_v<From>
constexpr To SaturatingCast(From value) {
    return static_cast<To>(std::clamp<From>(value, std::numeric_limits<To>::min(), std::numeric_limits<To>::max()));
}

}  // namespace Engine
