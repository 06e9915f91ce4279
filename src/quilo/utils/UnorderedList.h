#pragma once
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <iterator>
#include <memory>
#include <limits>
#include <ranges>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"

namespace Quilo {

namespace detail {

template <class T>
void AppendEntryText(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T>) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, value);
        out.append(buf, r.ptr);
    } else if constexpr (std::is_enum_v<T>) {
        AppendEntryText(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(value);
    } else {
        std::ostringstream s;
        s << value;
        out += s.str();
    }
}

}  // namespace detail

// Growable array list that trades element order for cheap removal: a removed slot is filled by the last
// element. Per-frame code reads it by index from 0 to Count() - 1.
template <class T>
class UnorderedList {
    static_assert(std::is_default_constructible_v<T>, "UnorderedList needs a default value for its free slots");

public:
    // Reads Count() and the storage afresh at every step and makes no change check, so elements added during
    // a walk are visited, and removing the current element skips the one that moved into its slot.
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        // Past the end (the list shrank after the walk's last step) it answers the default value.
        T operator*() const {
            ENGINE_ASSERT(m_list && m_position < m_list->Count(), "an iterator is read before its end");
            if (!m_list || m_position >= m_list->Count()) return T{};
            return m_list->m_array[static_cast<size_t>(m_position)];
        }
        Iterator& operator++() {
            ++m_position;
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) {
            return !it.m_list || it.m_position >= it.m_list->Count();
        }

    private:
        friend class UnorderedList;
        explicit Iterator(const UnorderedList* list) : m_list(list) {}
        const UnorderedList* m_list = nullptr;
        int32_t m_position = 0;
    };

    UnorderedList() : m_array(Allocate(kDefaultCapacity)), m_capacity(kDefaultCapacity) {}

    // A negative capacity counts as 0.
    explicit UnorderedList(int32_t capacity)
        : m_array(Allocate(capacity > 0 ? capacity : 0)), m_capacity(capacity > 0 ? capacity : 0) {}

    // Counts the collection first and allocates exactly that many slots, then appends in order.
    template <std::ranges::forward_range R>
        requires(!std::same_as<std::remove_cvref_t<R>, UnorderedList> &&
                 std::convertible_to<std::ranges::range_reference_t<R>, T>)
    explicit UnorderedList(R&& collection) {
        auto count = std::ranges::distance(collection);
        if (count > std::numeric_limits<int32_t>::max())
            throw std::length_error("UnorderedList: the collection has more than 2147483647 elements");
        m_capacity = static_cast<int32_t>(count);
        m_array = Allocate(m_capacity);
        for (auto&& item : collection) Add(static_cast<T>(item));
    }

    UnorderedList(const UnorderedList& other)
        : m_array(Allocate(other.m_capacity)), m_count(other.m_count), m_capacity(other.m_capacity) {
        std::copy(other.m_array.get(), other.m_array.get() + other.m_count, m_array.get());
    }
    UnorderedList& operator=(const UnorderedList& other) {
        if (this != &other) *this = UnorderedList(other);
        return *this;
    }
    UnorderedList(UnorderedList&& other) noexcept
        : m_array(std::exchange(other.m_array, Allocate(0))),
          m_count(std::exchange(other.m_count, 0)),
          m_capacity(std::exchange(other.m_capacity, 0)) {}
    UnorderedList& operator=(UnorderedList&& other) noexcept {
        if (this != &other) {
            m_array = std::exchange(other.m_array, Allocate(0));
            m_count = std::exchange(other.m_count, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
        }
        return *this;
    }
    ~UnorderedList() = default;

    // Checked against Count(): an index outside 0 .. Count() - 1 throws std::out_of_range.
    T& operator[](int32_t index) { return m_array[CheckedSlot(index)]; }
    const T& operator[](int32_t index) const { return m_array[CheckedSlot(index)]; }

    int32_t Count() const { return m_count; }
    int32_t Capacity() const { return m_capacity; }

    // Keeps the first min(value, Capacity()) slots; elements beyond the new capacity are dropped.
    void SetCapacity(int32_t value) {
        if (value < 0) throw std::out_of_range("UnorderedList: a capacity must not be negative (value)");
        if (value == m_capacity) return;
        auto storage = Allocate(value);
        int32_t kept = value < m_capacity ? value : m_capacity;
        for (int32_t i = 0; i < kept; ++i) storage[static_cast<size_t>(i)] = std::move(m_array[static_cast<size_t>(i)]);
        if (m_count > kept) m_count = kept;
        m_capacity = value;
        m_array = std::move(storage);
    }

    // Taken by value: the item may be an element of this list, and growing moves the storage.
    void Add(T item) {
        if (m_capacity == 0) {
            m_capacity = 2;
            m_array = Allocate(2);
        } else if (m_count >= m_capacity) {
            if (m_capacity == std::numeric_limits<int32_t>::max())
                throw std::length_error("UnorderedList: the list is full");
            int32_t grown = m_capacity > std::numeric_limits<int32_t>::max() / 2 ? std::numeric_limits<int32_t>::max()
                                                                               : m_capacity * 2;
            auto storage = Allocate(grown);
            for (int32_t i = 0; i < m_count; ++i)
                storage[static_cast<size_t>(i)] = std::move(m_array[static_cast<size_t>(i)]);
            m_array = std::move(storage);
            m_capacity = grown;
        }
        m_array[static_cast<size_t>(m_count)] = std::move(item);
        ++m_count;
    }

    // Drops the storage; the next Add allocates two slots.
    void Clear() {
        m_array = Allocate(0);
        m_count = 0;
        m_capacity = 0;
    }

    // Keeps the storage for reuse (the per-frame form).
    void ClearWithoutRescale() {
        for (int32_t i = 0; i < m_count; ++i) m_array[static_cast<size_t>(i)] = T{};
        m_count = 0;
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    int32_t IndexOf(const T& item) const {
        for (int32_t i = 0; i < m_count; ++i)
            if (m_array[static_cast<size_t>(i)] == item) return i;
        return -1;
    }

    bool Remove(const T& item) {
        int32_t index = IndexOf(item);
        if (index < 0) return false;
        RemoveAtUnsafe(index);
        return true;
    }

    void RemoveAt(int32_t index) {
        if (index < 0 || index >= m_count) throw OutOfRange("RemoveAt", index);
        RemoveAtUnsafe(index);
    }

    // The element at index moves to the end and item takes its slot.
    void Insert(int32_t index, T item) {
        T moved = (*this)[index];
        Add(std::move(moved));
        m_array[static_cast<size_t>(index)] = std::move(item);
    }

    void CopyTo(std::span<T> array, int32_t arrayIndex) const {
        if (arrayIndex < 0) throw std::out_of_range("UnorderedList::CopyTo: arrayIndex must not be negative");
        if (array.size() < static_cast<size_t>(arrayIndex) || array.size() - static_cast<size_t>(arrayIndex) <
                                                                     static_cast<size_t>(m_count))
            throw std::invalid_argument("UnorderedList::CopyTo: the target array is too small");
        for (int32_t i = 0; i < m_count; ++i)
            array[static_cast<size_t>(arrayIndex) + static_cast<size_t>(i)] = m_array[static_cast<size_t>(i)];
    }

    std::vector<T> ToArray() const {
        return std::vector<T>(m_array.get(), m_array.get() + m_count);
    }

    // "[1, 2, 3]"; "[]" when empty.
    std::string ToEntriesString() const {
        std::string out = "[";
        for (int32_t i = 0; i < m_count; ++i) {
            if (i > 0) out += ", ";
            detail::AppendEntryText(out, m_array[static_cast<size_t>(i)]);
        }
        out += ']';
        return out;
    }

    Iterator begin() const { return Iterator(this); }
    std::default_sentinel_t end() const { return std::default_sentinel; }

    // The current storage; a new one after every growth, Clear or capacity change.
    const T* Data() const { return m_array.get(); }

private:
    static constexpr int32_t kDefaultCapacity = 4;

    static std::out_of_range OutOfRange(const char* operation, int32_t index) {
        return std::out_of_range(std::string("UnorderedList::") + operation + ": index " + std::to_string(index) +
                                 " is out of range");
    }

    static std::unique_ptr<T[]> Allocate(int32_t slots) { return std::make_unique<T[]>(static_cast<size_t>(slots)); }

    size_t CheckedSlot(int32_t index) const {
        if (index < 0 || index >= m_count) throw OutOfRange("operator[]", index);
        return static_cast<size_t>(index);
    }

    void RemoveAtUnsafe(int32_t index) {
        --m_count;
        int32_t last = m_count;
        if (index != last) m_array[static_cast<size_t>(index)] = std::move(m_array[static_cast<size_t>(last)]);
        m_array[static_cast<size_t>(last)] = T{};
    }

    std::unique_ptr<T[]> m_array;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
};

}  // namespace Quilo
