#pragma once
#include <cstdint>
#include <string>

#include "game/settings/ISettingsProvider.h"
#include "game/settings/SettingEnum.h"

namespace Game::Scripts::Settings {

// Reads settings from the preferences store; read-only.
class PlayerPrefsSettingsProvider : public ISettingsProvider {
public:
    // The preference named by the key; 0 when not stored.
    int32_t GetSetting(const std::string& key) override;
    int32_t GetSetting(SettingEnum key, int32_t defaultValue = 0);
    // Always throws std::logic_error: writing is not implemented.
    void SetSetting(const std::string& key, int32_t value) override;

    // The preference key of a setting: "Settings/..." for the reflection, shadow-mode and bloom keys, the
    // enumeration name for the others, the number for a value outside the enumeration.
    static std::string KeyName(SettingEnum key);
};

}  // namespace Game::Scripts::Settings
