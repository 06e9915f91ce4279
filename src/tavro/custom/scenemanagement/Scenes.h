#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Tavro {

// The game's scenes; each value names the scene of the same name. The boot scene and the fade-only target
// are not members.
enum class Scenes : int32_t {
    None = 0,
    ShopScene = 1,
    Garage = 2,
    Level_1 = 3,
    Level_2 = 4,
    Level_3 = 5,
    Level_4 = 6,
    Level_5 = 7,
    Level_6 = 8,
    Level_7 = 9,
};

constexpr auto EnumEntries(Scenes) {
    return std::to_array<std::pair<Scenes, std::string_view>>({
        {Scenes::None, "None"},
        {Scenes::ShopScene, "ShopScene"},
        {Scenes::Garage, "Garage"},
        {Scenes::Level_1, "Level_1"},
        {Scenes::Level_2, "Level_2"},
        {Scenes::Level_3, "Level_3"},
        {Scenes::Level_4, "Level_4"},
        {Scenes::Level_5, "Level_5"},
        {Scenes::Level_6, "Level_6"},
        {Scenes::Level_7, "Level_7"},
    });
}

}  // namespace Tavro
