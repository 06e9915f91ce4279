/*
 * Maps layer names to indices and builds bit masks from them. The names sit in one process-wide
 * table that starts with the built-in ones and can be changed at run time.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/io/Log.h"

namespace Engine {

namespace {
using LayerNames = std::array<std::string, LayerMask::kLayerCount>;

LayerNames BuiltInNames() { return {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"}; }

LayerNames& Names() {
    static LayerNames names = BuiltInNames();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Layers without a name hold an empty string, so an empty query would otherwise match the
    // first of them.
    if (name.empty()) return -1;
    auto& names = Names();
    // If two layers share a name, the lower index wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t bits = 0;
    // "Default" and "Water" give 1 | 16 = 17. The shift is unsigned so that layer 31 can use the
    // top bit.
    for (auto name : names)
        if (int layer = NameToLayer(name); layer >= 0) bits |= 1u << layer;
    return static_cast<int32_t>(bits);
}

int32_t LayerMask::GetMask(const std::vector<std::string>& names) {
    uint32_t bits = 0;
    for (auto& name : names)
        if (int layer = NameToLayer(name); layer >= 0) bits |= 1u << layer;
    return static_cast<int32_t>(bits);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("LayerMask::SetLayerName: layer " + std::to_string(layer) + " is out of 0..31; nothing named");
        return;
    }
    Names()[layer] = std::move(name);
}

void LayerMask::ResetForTests() { Names() = BuiltInNames(); }

}  // namespace Engine
