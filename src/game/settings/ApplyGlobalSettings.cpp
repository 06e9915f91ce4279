/*
 * Pushes the stored graphics settings into engine-wide state: quality level, shader keywords,
 * shadow resolution, texture mip limit and frame rate. Start applies what is stored, subscribes to
 * changes, and only then writes missing defaults. From there on, changes arrive through
 * OnSettingChanged, which sends a key to its apply method or pulls an unhandled key's value back
 * into range.
 */
#include "game/settings/ApplyGlobalSettings.h"

#include <cmath>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Screen.h"
#include "engine/core/SystemInfo.h"
#include "engine/events/Action.h"
#include "engine/io/Log.h"
#include "engine/render/Shader.h"
#include "game/common/playerprogress/GraphicSettingsSE.h"
#include "game/settings/GraphicSettings.h"
#include "quilo/framerate/AdaptiveFramerate.h"

namespace Game::Scripts::Settings {

using Changed = Engine::Action<SettingEnum, int32_t>;

const std::array<DefaultGlobalParams, 3> ApplyGlobalSettings::DefaultGlobalParamsArray{{
    {0, 4500, 0},
    {4500, 8500, 1},
    {8500, std::numeric_limits<int32_t>::max(), 2},
}};

// The lower bound is inclusive and the upper exclusive, so 4500 fails the first row, matches the
// second and gives 1.
int32_t ApplyGlobalSettings::QualityForMemory(int32_t megabytes) {
    const auto& rows = DefaultGlobalParamsArray;
    if (megabytes < rows.front().minRAM) return rows.front().targetQuality;
    for (const auto& row : rows)
        if (row.minRAM <= megabytes && megabytes < row.maxRAM) return row.targetQuality;
    // Only the largest int32_t gets here, since it is not below the last row's exclusive maxRAM.
    return rows.back().targetQuality;
}

void ApplyGlobalSettings::Start() {
    auto* settings = CurrentGraphicSettings();
    if (!settings) {
        Engine::Log::Error("ApplyGlobalSettings: no game context holds the graphics settings; nothing is applied",
                           this);
        return;
    }
    // The second arguments stand in for keys not stored yet; a default written by the loop below
    // then replaces them.
    ApplyGlobalQuality(settings->GetSetting(SettingEnum::GlobalQuality, 1));
    ApplyShaderQuality(settings->GetSetting(SettingEnum::ShaderQuality, 0));
    ApplyShadowQuality(settings->GetSetting(SettingEnum::ShadowQuality, 0));
    ApplyTextureQuality(settings->GetSetting(SettingEnum::TextureQuality, 0));
    ApplyAdaptiveFramerate(settings->GetSetting(SettingEnum::AdaptiveFramerate, 1));
    // Must come before the loop: SetSetting raises the change, and this listener is what applies
    // the new defaults to the engine.
    m_settingsSubscription.Subscribe(Changed::Bind(this, &ApplyGlobalSettings::OnSettingChanged));

    for (const SettingRecord& record : m_defaultSettings) {
        if (settings->IsExist(record.type)) continue;
        // The record's own value is ignored for GlobalQuality; a device with 6000 MB gets 1
        // whatever the editor list says.
        const int32_t value = record.type == SettingEnum::GlobalQuality
                                  ? QualityForMemory(Engine::SystemInfo::SystemMemorySize())
                                  : record.value;
        settings->SetSetting(record.type, value);
    }
}

void ApplyGlobalSettings::OnDisable() {
    m_settingsSubscription.Unsubscribe();
}

void ApplyGlobalSettings::ApplyGlobalQuality(int32_t value) { Engine::QualitySettings::SetQualityLevel(value); }

void ApplyGlobalSettings::ApplyShaderQuality(int32_t value) {
    const char* keywords[] = {c_SHADER_LOW_QUALITY, c_SHADER_MEDIUM_QUALITY, c_SHADER_HIGH_QUALITY};
    // An out-of-range value leaves the keywords as they were; the check also guards the array
    // index below.
    if (value < 0 || value > 2) return;
    // The other two go off even when the chosen one is on already, so the three stay exclusive whoever set them.
    for (int32_t i = 0; i < 3; ++i)
        if (i != value) Engine::Shader::DisableKeyword(keywords[i]);
    if (!Engine::Shader::IsKeywordEnabled(keywords[value])) Engine::Shader::EnableKeyword(keywords[value]);
}

void ApplyGlobalSettings::ApplyShadowQuality(int32_t value) {
    Engine::QualitySettings::SetShadowResolution(static_cast<Engine::ShadowResolution>(value));
}

void ApplyGlobalSettings::ApplyTextureQuality(int32_t value) {
    Engine::QualitySettings::SetGlobalTextureMipmapLimit(value);
}

void ApplyGlobalSettings::ApplyAdaptiveFramerate(int32_t value) {
    if (auto* governor = Quilo::AdaptiveFramerate::Instance()) governor->SetEnabled(value > 0);
    // With the governor off, the frame rate is tied to the display instead, rounded to a whole
    // number: 59.94 Hz becomes 60.
    if (value <= 0) {
        const double hz = Engine::Screen::CurrentResolution().refreshRateRatio.Value();
        Engine::Application::SetTargetFrameRate(static_cast<int32_t>(std::lround(hz)));
    }
}

// Mode 1 also disables engine shadows; for that mode VehicleGraphicsSettingsLoader shows its own
// shadow objects.
void ApplyGlobalSettings::ApplyCarShadowMode(int32_t value) {
    Engine::QualitySettings::SetShadows(value == 2 ? Engine::ShadowQuality::All : Engine::ShadowQuality::Disable);
}

// Keys with an apply method return from the switch, so only the others are range-corrected. A
// Bloom value of 5 is stored again as 2; the repeated call finds 2 in range and stops there.
void ApplyGlobalSettings::OnSettingChanged(SettingEnum key, int32_t value) {
    switch (key) {
        case SettingEnum::ShaderQuality: ApplyShaderQuality(value); return;
        case SettingEnum::ShadowQuality: ApplyShadowQuality(value); return;
        case SettingEnum::TextureQuality: ApplyTextureQuality(value); return;
        case SettingEnum::PlayerShadowMode: ApplyCarShadowMode(value); return;
        case SettingEnum::AdaptiveFramerate: ApplyAdaptiveFramerate(value); return;
        case SettingEnum::GlobalQuality: ApplyGlobalQuality(value); return;
        default: break;
    }
    // Raises the change again, with the corrected value, to every listener.
    auto* settings = CurrentGraphicSettings();
    if (!settings) return;
    if (value < 0)
        settings->SetSetting(key, 0);
    else if (value >= 3)
        settings->SetSetting(key, 2);
}

}  // namespace Game::Scripts::Settings
