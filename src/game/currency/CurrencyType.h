#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace Game::Scripts::Currency {

enum class CurrencyType : int32_t {
    Undefined = 0,
    Coins = 1,
};

constexpr auto EnumEntries(CurrencyType) {
    return std::to_array<std::pair<CurrencyType, std::string_view>>({
        {CurrencyType::Undefined, "Undefined"},
        {CurrencyType::Coins, "Coins"},
    });
}

// The member name; a number outside the enumeration has none and reads as "Undefined".
constexpr std::string_view CurrencyTypeName(CurrencyType type) {
    for (const auto& [value, name] : EnumEntries(type))
        if (value == type) return name;
    return "Undefined";
}

// Exact, case-sensitive member names only: no numbers, no blanks.
constexpr std::optional<CurrencyType> ParseCurrencyType(std::string_view name) {
    for (const auto& [value, member] : EnumEntries(CurrencyType{}))
        if (member == name) return value;
    return std::nullopt;
}

}  // namespace Game::Scripts::Currency
