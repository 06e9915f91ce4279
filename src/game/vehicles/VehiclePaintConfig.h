/*
 * Holds the paint data of a vehicle: one paint price, default colours for four areas and a list of
 * two-colour presets. GetColorPreset copies a preset out, so changing the result leaves the config
 * untouched. The integer id is a hash of the text id, cached on load.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "engine/math/Color.h"

namespace Game::Scripts::Vehicles {

// Covers only the main and secondary colours; wheel and interior colours have just the config's
// defaults.
struct VehiclePaintColorPreset {
    Engine::Color main;
    Engine::Color secondary;

    template <class V>
    void Fields(V& v) {
        v("main", main);
        v("secondary", secondary);
    }
};

class VehiclePaintConfig : public Engine::ScriptableObject {
public:
    int32_t id() const { return m_idHash; }
    const std::string& stringId() const { return m_id; }
    void UpdateHash();
    void OnAfterDeserialize() { UpdateHash(); }

    // False with an all-zero preset for an index outside the presets.
    bool GetColorPreset(int32_t index, VehiclePaintColorPreset& preset) const;

    template <class V>
    void Fields(V& v) {
        v("m_id", m_id);
        v("m_paintPrice", m_paintPrice);
        v("m_defaultPaintColor", m_defaultPaintColor);
        v("m_defaultSecondaryColor", m_defaultSecondaryColor);
        v("m_defaultWheelPaintColor", m_defaultWheelPaintColor);
        v("m_defaultInteriourColor", m_defaultInteriourColor);
        v("m_colorPresets", m_colorPresets);
    }

    std::string m_id;
    uint32_t m_paintPrice = 500;
    Engine::Color m_defaultPaintColor = Engine::Color::White();  // alpha is glossiness
    Engine::Color m_defaultSecondaryColor{0.5f, 0.5f, 0.5f, 1.0f};
    Engine::Color m_defaultWheelPaintColor = Engine::Color::Black();
    Engine::Color m_defaultInteriourColor{0.5f, 0.5f, 0.5f, 1.0f};
    // Empty by default, in which case GetColorPreset fails for every index.
    std::vector<VehiclePaintColorPreset> m_colorPresets;
    // Not passed to Fields; it follows m_id only through UpdateHash, so code that changes the id
    // must call that.
    int32_t m_idHash = 0;
};

}  // namespace Game::Scripts::Vehicles
