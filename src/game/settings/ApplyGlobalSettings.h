#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/settings/GraphicSettings.h"
#include "game/settings/SettingEnum.h"

namespace Game::Scripts::Settings {

struct SettingRecord {
    SettingEnum type{};
    int32_t value = 0;
};

// Device memory range, in megabytes, and the overall quality chosen for it.
struct DefaultGlobalParams {
    int32_t minRAM = 0;
    int32_t maxRAM = 0;
    int32_t targetQuality = 0;
};

// Applies the stored graphics settings to the engine when its scene starts, writes the first-run values for the
// keys not stored yet, and applies every change until it is disabled.
class ApplyGlobalSettings : public Engine::Behaviour {
public:
    static constexpr const char* c_SHADER_LOW_QUALITY = "QUALITY_LOW";
    static constexpr const char* c_SHADER_MEDIUM_QUALITY = "QUALITY_MEDIUM";
    static constexpr const char* c_SHADER_HIGH_QUALITY = "QUALITY_HIGH";
    static const std::array<DefaultGlobalParams, 3> DefaultGlobalParamsArray;

    // The row whose range holds the size: above minRAM and below maxRAM; a size on a bound goes to the row
    // above it, one below every row to the first, one above every row to the last.
    static int32_t QualityForMemory(int32_t megabytes);

    // Editor field: the values written on first run, in order.
    std::vector<SettingRecord> m_defaultSettings;

    void Start() override;
    void OnDisable() override;

    void ApplyGlobalQuality(int32_t value);
    void ApplyShaderQuality(int32_t value);
    void ApplyShadowQuality(int32_t value);
    void ApplyTextureQuality(int32_t value);
    void ApplyAdaptiveFramerate(int32_t value);
    void ApplyCarShadowMode(int32_t value);
    void OnSettingChanged(SettingEnum key, int32_t value);

private:
    GraphicSettingsSubscription m_settingsSubscription;
};

}  // namespace Game::Scripts::Settings
