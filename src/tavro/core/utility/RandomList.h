#pragma once
#include <cstdint>
#include <cstdlib>
#include <ranges>
#include <vector>

#include "tavro/core/Utils.h"

namespace Tavro::Utility {

// A list that hands out its elements in shuffled cycles. It reshuffles on the next Get after construction,
// after ForceShuffle, or once its count has moved by two or more since the last shuffle.
template <class T>
class RandomList : public std::vector<T> {
public:
    static constexpr int32_t kUnshuffled = -3;

    explicit RandomList(int32_t capacity) {
        if (capacity > 0) this->reserve(static_cast<size_t>(capacity));
    }
    template <std::ranges::input_range R>
    explicit RandomList(const R& source) : std::vector<T>(std::ranges::begin(source), std::ranges::end(source)) {}

    // The element count at the last shuffle, or kUnshuffled.
    int32_t last_shuffled = kUnshuffled;

    // The position handed out last.
    int32_t Index() const { return index; }

    // Advances first, so a cycle starts at position 1 and ends at position 0. The default T when empty.
    T Get() {
        if (this->empty()) return T{};
        const int32_t count = static_cast<int32_t>(this->size());
        if (std::abs(static_cast<int64_t>(last_shuffled) - count) >= 2) {
            Utils::ShuffleThis(static_cast<std::vector<T>&>(*this));
            last_shuffled = count;
            index = 0;
        }
        // The list may have shrunk since index was handed out.
        index = static_cast<int32_t>((static_cast<int64_t>(index) + 1) % count);
        return (*this)[static_cast<size_t>(index)];
    }

    void ForceShuffle() { last_shuffled = kUnshuffled; }

private:
    int32_t index = 0;
};

}  // namespace Tavro::Utility
