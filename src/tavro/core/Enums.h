#pragma once
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/TextCompare.h"

namespace Tavro {

// An enumeration gets names by declaring, next to it (as a friend when it is nested in a class):
//   constexpr auto EnumEntries(Color) { return std::to_array<std::pair<Color, std::string_view>>({...}); }
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumEntries(e); };

// Names, values and text parsing of named enumerations.
class Enums {
public:
    template <NamedEnum E>
    static constexpr auto Entries() {
        return EnumEntries(E{});
    }

    template <NamedEnum E>
    static constexpr bool IsDefined(E value) {
        for (const auto& [v, name] : Entries<E>())
            if (v == value) return true;
        return false;
    }

    // The first name of the value, or none for a number without a name.
    template <NamedEnum E>
    static constexpr std::optional<std::string_view> Name(E value) {
        for (const auto& [v, name] : Entries<E>())
            if (v == value) return name;
        return std::nullopt;
    }

    // The name, or the decimal number when the value has none.
    template <class E>
    static std::string ToString(E value) {
        if constexpr (NamedEnum<E>) {
            if (auto name = Name(value)) return std::string(*name);
        }
        return std::to_string(static_cast<std::underlying_type_t<E>>(value));
    }

    // A value name (exact first, then ignoring ASCII case when asked) or a decimal number, with blanks around
    // it allowed. Numbers that name no value are refused.
    template <NamedEnum E>
    static std::optional<E> Parse(std::string_view text, bool ignoreCase) {
        text = Engine::TrimAscii(text);
        if (text.empty()) return std::nullopt;
        if (IsNumberStart(text.front())) {
            using U = std::underlying_type_t<E>;
            using Wide = std::conditional_t<std::is_signed_v<U>, int64_t, uint64_t>;
            if (text.front() == '+') {
                text.remove_prefix(1);
                if (text.empty() || text.front() == '-') return std::nullopt;
            }
            Wide number{};
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
            if (!std::in_range<U>(number)) return std::nullopt;
            auto value = static_cast<E>(static_cast<U>(number));
            if (!IsDefined(value)) return std::nullopt;
            return value;
        }
        for (const auto& [v, name] : Entries<E>())
            if (name == text) return v;
        if (ignoreCase)
            for (const auto& [v, name] : Entries<E>())
                if (Engine::EqualsIgnoreCase(name, text)) return v;
        return std::nullopt;
    }

private:
    static constexpr bool IsNumberStart(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+'; }
};

}  // namespace Tavro
