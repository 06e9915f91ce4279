#pragma once
#include <charconv>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <exception>
#include <limits>
#include <ranges>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Action.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "tavro/core/Enums.h"

namespace Engine {
class Animator;
class CanvasGroup;
class Routine;
}  // namespace Engine

namespace Tavro {

namespace detail {

template <class R>
concept MapLike = std::ranges::input_range<R> && requires {
    typename std::remove_cvref_t<R>::key_type;
    typename std::remove_cvref_t<R>::mapped_type;
};

template <class T>
void AppendText(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        out += value;
    } else if constexpr (std::is_arithmetic_v<T>) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, value);
        out.append(buf, r.ptr);
    } else if constexpr (std::is_enum_v<T>) {
        out += Enums::ToString(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(value);
    } else {
        std::ostringstream s;
        s << value;
        out += s.str();
    }
}

}  // namespace detail

// The framework's static toolbox. Random draws come from Engine::Random::Global(). Main thread only.
class Utils {
public:
    // A time span in 100-ns ticks, the unit of Engine::DateTime.
    using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

    // Fisher-Yates from the end: for k = n .. 1 swaps k - 1 with a uniform index below k, drawing exactly n
    // numbers. Lists of 0 or 1 elements are left alone.
    template <class T>
    static void ShuffleThis(std::vector<T>& list) {
        if (list.size() < 2) return;
        auto& random = Engine::Random::Global();
        for (int32_t k = CountOf(list); k >= 1; --k) {
            int32_t i = random.Range(0, k);
            using std::swap;
            swap(list[static_cast<size_t>(k - 1)], list[static_cast<size_t>(i)]);
        }
    }

    // Shuffles a copy when create_copy, else the list itself; returns the shuffled elements.
    template <class T>
    static std::vector<T> Shuffle(std::vector<T>& list, bool create_copy) {
        if (create_copy) {
            std::vector<T> copy = list;
            ShuffleThis(copy);
            return copy;
        }
        ShuffleThis(list);
        return list;
    }

    template <class T>
    static std::vector<T> CopyArray(const std::vector<T>& array) {
        return array;
    }

    template <std::ranges::input_range R>
    static auto CopyList(const R& collection) {
        return std::vector<std::ranges::range_value_t<R>>(std::ranges::begin(collection), std::ranges::end(collection));
    }

    template <class T>
    static std::vector<T> CopyAndAddToEnd(const std::vector<T>& array, const T& element) {
        std::vector<T> copy;
        copy.reserve(array.size() + 1);
        copy.insert(copy.end(), array.begin(), array.end());
        copy.push_back(element);
        return copy;
    }

    // An index outside the array gives an unchanged copy.
    template <class T>
    static std::vector<T> CopyAndRemoveAt(const std::vector<T>& array, int32_t index) {
        std::vector<T> copy = array;
        if (index >= 0 && static_cast<size_t>(index) < copy.size()) copy.erase(copy.begin() + index);
        return copy;
    }

    // Throws std::invalid_argument for an empty list.
    template <class T>
    static T GetRandomElement(const std::vector<T>& list) {
        RequireElements(list);
        return list[static_cast<size_t>(Engine::Random::Global().Range(0, CountOf(list)))];
    }

    // From a random start, the first index (wrapping) whose element satisfies the predicate; the start
    // itself when none does. Throws std::invalid_argument for an empty list.
    template <class T, class Predicate>
    static int32_t GetRandomIndex(const std::vector<T>& list, Predicate&& predicate) {
        RequireElements(list);
        const int32_t n = CountOf(list);
        const int32_t start = Engine::Random::Global().Range(0, n);
        for (int64_t j = 0; j < n; ++j) {
            auto index = static_cast<int32_t>((start + j) % n);
            if (predicate(list[static_cast<size_t>(index)])) return index;
        }
        return start;
    }

    template <class T, class Predicate>
    static T GetRandomElement(const std::vector<T>& list, Predicate&& predicate) {
        return list[static_cast<size_t>(GetRandomIndex(list, std::forward<Predicate>(predicate)))];
    }

    // From a random child, the first child (wrapping) whose converted value is not empty; else the empty value.
    template <class Converter>
    static auto GetRandomElement(const Engine::Transform& container, Converter&& converter)
        -> std::remove_cvref_t<std::invoke_result_t<Converter&, Engine::Transform*>> {
        using R = std::remove_cvref_t<std::invoke_result_t<Converter&, Engine::Transform*>>;
        const size_t n = container.ChildCount();
        if (n == 0) return R{};
        if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw std::length_error("Too many children");
        const auto start = static_cast<size_t>(Engine::Random::Global().Range(0, static_cast<int32_t>(n)));
        for (size_t j = 0; j < n; ++j) {
            R value = converter(container.GetChild((start + j) % n));
            if (value) return value;
        }
        return R{};
    }

    template <NamedEnum E>
    static E GetRandomEnum() {
        constexpr auto entries = Enums::Entries<E>();
        static_assert(!entries.empty(), "The enumeration has no values");
        return entries[static_cast<size_t>(Engine::Random::Global().Range(0, static_cast<int32_t>(entries.size())))]
            .first;
    }

    // A value name ignoring case, or a number that names a value; anything else gives defaultValue.
    template <NamedEnum E>
    static E ToEnum(std::string_view value, E defaultValue) {
        return Enums::Parse<E>(value, true).value_or(defaultValue);
    }

    template <NamedEnum E>
    static E ToEnum(std::string_view value) {
        return ToEnum<E>(value, E{});
    }

    // "Length = n", then "index:\ttext" per element, every line ending in a line feed.
    template <std::ranges::input_range R>
        requires(!detail::MapLike<R>)
    static std::string ConvertToString(const R& list) {
        std::string out = "Length = " + std::to_string(std::ranges::distance(list)) + "\n";
        out += EnumerableToString(list);
        return out;
    }

    // "Length = n", then "key:\tvalue" per entry in enumeration order.
    template <detail::MapLike M>
    static std::string ConvertToString(const M& dictionary) {
        std::string out = "Length = " + std::to_string(dictionary.size()) + "\n";
        for (const auto& [key, value] : dictionary) {
            detail::AppendText(out, key);
            out += ":\t";
            detail::AppendText(out, value);
            out += '\n';
        }
        return out;
    }

    // "index:\ttext" per element counting from 0, every line ending in a line feed.
    template <std::ranges::input_range R>
    static std::string EnumerableToString(const R& sequence) {
        std::string out;
        int64_t index = 0;
        for (const auto& element : sequence) {
            out += std::to_string(index++);
            out += ":\t";
            detail::AppendText(out, element);
            out += '\n';
        }
        return out;
    }

    // Deletes every numeric character reference ("&#39;"), not decoding it. An "&#" without a ";" after it
    // stays, with the rest of the text.
    static std::string UnencodeHtml(std::string_view text);

    template <class Set, class E>
        requires std::is_enum_v<E>
    static void Add(Set& list, E value) {
        list.insert(Enums::ToString(value));
    }

    // Where the main camera's aspect (width / height), clamped to the bounds, lies between the smaller bound (0)
    // and the larger (1); 0 without a main camera.
    static float GetAspectDelta(float min_aspect, float max_aspect);

    static bool RandomBool();

    // The installation id: a random GUID made once and kept under "UID"; making it queues a preferences save
    // (NextFrameCall::SavePrefs).
    static std::string GetUID();
    // Lower-case hexadecimal MD5 digest of the text's bytes (UTF-8).
    static std::string Md5Sum(std::string_view strToEncrypt);

    // Stores the current local time (as a local date's signed 64-bit binary form, Engine::DateTimeCodec) under
    // prefKey and queues a preferences save (NextFrameCall::SavePrefs).
    static void SetCurrentTimeToPref(std::string_view prefKey);
    // Whether the local time now is strictly later than the stored time plus the delay; defVal when nothing
    // readable is stored. A delay beyond the calendar never passes.
    static bool HasTimePassed(std::string_view prefKey, int32_t days, bool defVal);
    static bool HasTimePassed(std::string_view prefKey, TimeSpan delay, bool defVal);

    static void LogException(const std::exception& e, std::string_view prefix);
    static void LogException(std::exception_ptr e, std::string_view prefix);

    // The length in seconds of the first clip of the animator's controller named clipName; 0, with an error
    // logged, when there is none.
    static float GetClipLength(const Engine::Animator& animator, std::string_view clipName);

    // Fades the group's alpha linearly in unscaled time from where it is to target (clamped to 0 .. 1) over
    // duration, one step a frame, then calls callback; at once for a duration not above 0. With toggle_object
    // the group's object is activated first for a target above 0.99 and deactivated at the end for one below
    // 0.01. The caller runs the routine; it ends without calling back once the group is destroyed.
    static Engine::Routine FadeAction(Engine::Ref<Engine::CanvasGroup> group, float target, float duration,
                                      Engine::Action<> callback, bool toggle_object);

    // The speed that covers the distance in duration; 0 for a zero duration.
    static float CalcMultiplier(float current, float target, float duration);
    static float CalcMultiplier(const Engine::Vector3& current, const Engine::Vector3& target, float duration);

    static bool isEditor();
    static Engine::RuntimePlatform GetTargetPlatform();
    static std::string GetApplicationBundle(Engine::RuntimePlatform platform);

private:
    template <class T>
    static int32_t CountOf(const std::vector<T>& list) {
        if (list.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            throw std::length_error("The list has more than 2147483647 elements");
        return static_cast<int32_t>(list.size());
    }

    template <class T>
    static void RequireElements(const std::vector<T>& list) {
        if (list.empty()) throw std::invalid_argument("Get Random Element from empty list");
    }
};

}  // namespace Tavro
