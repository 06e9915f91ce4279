/*
 * Reads integer settings from the preferences store, either by raw text key or by SettingEnum
 * through KeyName. Writing through the interface throws.
 */
#include "game/settings/PlayerPrefsSettingsProvider.h"

#include <stdexcept>

#include "engine/io/Prefs.h"

namespace Game::Scripts::Settings {

// Zero may mean a stored 0 or a missing key; the enum overload lets the caller pick another
// fallback to tell them apart.
int32_t PlayerPrefsSettingsProvider::GetSetting(const std::string& key) { return Engine::Prefs::GetInt(key, 0); }

int32_t PlayerPrefsSettingsProvider::GetSetting(SettingEnum key, int32_t defaultValue) {
    return Engine::Prefs::GetInt(KeyName(key), defaultValue);
}

void PlayerPrefsSettingsProvider::SetSetting(const std::string& key, int32_t /*value*/) {
    throw std::logic_error("PlayerPrefsSettingsProvider.SetSetting is not implemented (key \"" + key + "\")");
}

// These strings are the lookup keys in the store. Altering one, prefix included, makes a value
// saved under the old name read as missing. The switch has no default, so compilers can warn when
// a new enumerator lacks a name.
std::string PlayerPrefsSettingsProvider::KeyName(SettingEnum key) {
    switch (key) {
        case SettingEnum::ShaderQuality: return "ShaderQuality";
        case SettingEnum::ShadowQuality: return "ShadowQuality";
        case SettingEnum::TextureQuality: return "TextureQuality";
        case SettingEnum::PlayerRealtimeReflections: return "Settings/PlayerRealtimeReflections";
        case SettingEnum::PlayerShadowMode: return "Settings/PlayerShadowMode";
        case SettingEnum::PlayerCarMirrorMode: return "PlayerCarMirrorMode";
        case SettingEnum::Bloom: return "Settings/Bloom";
        case SettingEnum::Vignette: return "Vignette";
        case SettingEnum::MotionBlur: return "MotionBlur";
        case SettingEnum::DepthOfField: return "DepthOfField";
        case SettingEnum::AdaptiveFramerate: return "AdaptiveFramerate";
        case SettingEnum::ShowFramerate: return "ShowFramerate";
        case SettingEnum::ReduceTrafficLights: return "ReduceTrafficLights";
        case SettingEnum::GlobalQuality: return "GlobalQuality";
    }
    // Reached only by values cast from outside the enumeration: 7 becomes "7".
    return std::to_string(static_cast<int32_t>(key));
}

}  // namespace Game::Scripts::Settings
