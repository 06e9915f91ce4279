#pragma once
#include <cstdint>
#include <limits>
#include <ranges>
#include <type_traits>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

namespace Quilo::Shared {

template <class R>
concept Sortable = std::ranges::contiguous_range<R> && std::ranges::sized_range<R> &&
                   !std::is_const_v<std::remove_reference_t<std::ranges::range_reference_t<R>>>;

// In-place quicksort that allocates nothing: the last element of a range is the pivot, one forward
// partition scan, elements comparing equal to the pivot end on its left. Not stable.
class ArrayUtils {
public:
    // Ascending natural order (operator<).
    template <Sortable R>
    static void QuickSort(R&& array) {
        auto items = std::span(array);
        if (items.size() < 2) return;
        QuickSort(items, 0, LastIndex(items));
    }

    // Ascending order of comparer(a, b), whose result tells the order by its sign (an int or a <=> ordering).
    template <Sortable R, class Comparer>
    static void QuickSort(R&& array, Comparer&& comparer) {
        auto items = std::span(array);
        if (items.size() < 2) return;
        QuickSort(items, 0, LastIndex(items), comparer);
    }

    // Sorts left .. right, both included.
    template <Sortable R>
    static void QuickSort(R&& array, int32_t left, int32_t right) {
        using T = std::ranges::range_value_t<R>;
        QuickSort(array, left, right, [](const T& a, const T& pivot) { return a < pivot ? -1 : (pivot < a ? 1 : 0); });
    }

    template <Sortable R, class Comparer>
    static void QuickSort(R&& array, int32_t left, int32_t right, Comparer&& comparer) {
        auto items = std::span(array);
        if (left >= right) return;
        if (left < 0 || static_cast<size_t>(right) >= items.size())
            throw std::out_of_range("ArrayUtils::QuickSort: the range " + std::to_string(left) + " .. " +
                                    std::to_string(right) + " is not inside the array");
        SortRange(items, left, right, comparer);
    }

private:
    template <class T>
    static int32_t LastIndex(std::span<T> array) {
        if (array.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            throw std::length_error("ArrayUtils::QuickSort: the array is too long");
        return static_cast<int32_t>(array.size()) - 1;
    }

    // Recurses into the shorter side and loops over the longer one, so the depth stays logarithmic; the
    // partitions, and so the comparisons and the result, are those of the plain recursive form.
    template <class T, class Comparer>
    static void SortRange(std::span<T> array, int32_t left, int32_t right, Comparer& comparer) {
        while (left < right) {
            int32_t p = Partition(array, left, right, comparer);
            if (p - left < right - p) {
                SortRange(array, left, p - 1, comparer);
                left = p + 1;
            } else {
                if (p < right) SortRange(array, p + 1, right, comparer);
                right = p - 1;
            }
        }
    }

    template <class T, class Comparer>
    static int32_t Partition(std::span<T> array, int32_t left, int32_t right, Comparer& comparer) {
        T pivot = array[static_cast<size_t>(right)];
        int32_t i = left - 1;
        for (int32_t j = left; j < right; ++j) {
            if (comparer(array[static_cast<size_t>(j)], pivot) <= 0) {
                ++i;
                Swap(array, i, j);
            }
        }
        Swap(array, i + 1, right);
        return i + 1;
    }

    template <class T>
    static void Swap(std::span<T> array, int32_t i, int32_t j) {
        using std::swap;
        swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
    }
};

}  // namespace Quilo::Shared
