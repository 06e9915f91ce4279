#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A set of the 32 layers as bits. Layer names are project settings: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI"; content names the others with SetLayerName.
struct LayerMask {
    static constexpr int kLayerCount = 32;

    int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t bits) : value(bits) {}  // NOLINT: a mask reads as its bits
    constexpr operator int32_t() const { return value; }  // NOLINT
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (static_cast<uint32_t>(value) >> layer & 1u) != 0;
    }

    // -1 for an unknown or empty name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer or one out of 0..31.
    static std::string LayerToName(int layer);
    // The bits of the named layers; unknown names add nothing.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    static int32_t GetMask(const std::vector<std::string>& names);
    // Names a layer (out-of-range layers are refused with an error logged).
    static void SetLayerName(int layer, std::string name);
    // Back to the built-in names only.
    static void ResetForTests();
};

}  // namespace Engine
