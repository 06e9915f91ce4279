#pragma once
#include <cmath>
#include <type_traits>

namespace Game::Scripts::Observable {

// General value equality: floats are equal when both are NaN (0 and -0 already compare equal);
// everything else uses its own ==, which for std::optional treats two empty values as equal.
template <class T>
bool ValueEquals(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>)
        return a == b || (std::isnan(a) && std::isnan(b));
    else
        return a == b;
}

}  // namespace Game::Scripts::Observable
