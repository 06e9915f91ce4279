/*
 * Defines a bit set of ad types with the operators to combine, test and change it.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Tavro::ADS {

// Bit set of ad types; the same bits as the mediation SDK's ad-type flags.
enum class AdTypeFlags : int32_t {
    None = 0,
    Small = 1,  // banner
    Interstitial = 2,
    Rewarded = 4,
    Everything = 7,
};

// The argument only selects the overload by its type. A combination such as 6 has no entry here.
constexpr auto EnumEntries(AdTypeFlags) {
    return std::to_array<std::pair<AdTypeFlags, std::string_view>>({
        {AdTypeFlags::None, "None"},
        {AdTypeFlags::Small, "Small"},
        {AdTypeFlags::Interstitial, "Interstitial"},
        {AdTypeFlags::Rewarded, "Rewarded"},
        {AdTypeFlags::Everything, "Everything"},
    });
}

constexpr AdTypeFlags operator|(AdTypeFlags a, AdTypeFlags b) {
    return static_cast<AdTypeFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr AdTypeFlags operator&(AdTypeFlags a, AdTypeFlags b) {
    return static_cast<AdTypeFlags>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
// Flips all 32 bits, so ~Small is -2; masking brings it back into range, as in Everything & ~Small
// = 6.
constexpr AdTypeFlags operator~(AdTypeFlags a) { return static_cast<AdTypeFlags>(~static_cast<int32_t>(a)); }
constexpr AdTypeFlags& operator|=(AdTypeFlags& a, AdTypeFlags b) { return a = a | b; }
constexpr AdTypeFlags& operator&=(AdTypeFlags& a, AdTypeFlags b) { return a = a & b; }
// Every bit of flag must be set: 5 holds 4 but not 6. None is held by any set.
constexpr bool HasFlag(AdTypeFlags set, AdTypeFlags flag) { return (set & flag) == flag; }

}  // namespace Tavro::ADS
