#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Tavro {

// A scene offer's answer. Skipped: ask the next offer. ShownNoAds: the asking ends and the switch goes on to
// its current target, which the offer may have redirected. ShowWithAds: the asking ends and the switch waits
// until the full-screen ad has closed.
enum class OfferReply : uint8_t {
    Skipped = 0,
    ShownNoAds = 1,
    ShowWithAds = 2,
};

constexpr auto EnumEntries(OfferReply) {
    return std::to_array<std::pair<OfferReply, std::string_view>>({
        {OfferReply::Skipped, "Skipped"},
        {OfferReply::ShownNoAds, "ShownNoAds"},
        {OfferReply::ShowWithAds, "ShowWithAds"},
    });
}

}  // namespace Tavro
