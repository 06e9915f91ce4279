#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Tavro::Utility {

// The kinds of developer-menu page, each called by the menu with its own arguments.
enum class HiddenMenuExtension : int32_t {
    BuildInfo = 0,  // (text builder): appends build-information lines
    Utility = 1,    // (row): adds one control to a horizontal row
    GUILine = 2,    // (vertical control area): adds a line
    GUIBlock = 3,   // (content rectangle, height position) -> the next height position
    OnClosed = 4,   // (): the menu closed
};

constexpr auto EnumEntries(HiddenMenuExtension) {
    return std::to_array<std::pair<HiddenMenuExtension, std::string_view>>({
        {HiddenMenuExtension::BuildInfo, "BuildInfo"},
        {HiddenMenuExtension::Utility, "Utility"},
        {HiddenMenuExtension::GUILine, "GUILine"},
        {HiddenMenuExtension::GUIBlock, "GUIBlock"},
        {HiddenMenuExtension::OnClosed, "OnClosed"},
    });
}

}  // namespace Tavro::Utility
