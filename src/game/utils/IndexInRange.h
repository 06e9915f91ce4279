#pragma once
#include <cstdint>
#include <vector>

namespace Game::Scripts::Utils {

// Whether index names an element of list.
template <class T>
bool IndexInRange(const std::vector<T>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

}  // namespace Game::Scripts::Utils
