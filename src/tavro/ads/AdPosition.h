/*
 * Names the nine screen anchors for a banner plus an unset value, and pairs each with its text in
 * a compile-time table.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Tavro {

// Where the banner sits on the screen.
enum class AdPosition : int32_t {
    TopCenter = 0,
    TopLeft = 1,
    TopRight = 2,
    BottomCenter = 3,
    BottomLeft = 4,
    BottomRight = 5,
    MiddleCenter = 6,
    MiddleLeft = 7,
    MiddleRight = 8,
    Undefined = 9,
};

// The argument only selects this overload by its type and its value is not read. A new enumerator
// needs its own row here.
constexpr auto EnumEntries(AdPosition) {
    return std::to_array<std::pair<AdPosition, std::string_view>>({
        {AdPosition::TopCenter, "TopCenter"},
        {AdPosition::TopLeft, "TopLeft"},
        {AdPosition::TopRight, "TopRight"},
        {AdPosition::BottomCenter, "BottomCenter"},
        {AdPosition::BottomLeft, "BottomLeft"},
        {AdPosition::BottomRight, "BottomRight"},
        {AdPosition::MiddleCenter, "MiddleCenter"},
        {AdPosition::MiddleLeft, "MiddleLeft"},
        {AdPosition::MiddleRight, "MiddleRight"},
        {AdPosition::Undefined, "Undefined"},
    });
}

}  // namespace Tavro
