/*
 * Finds settings by a linear search over key and value entries. SetSetting changes an existing
 * entry in place and appends one only for a new key, which keeps its keys unique.
 */
#include "game/common/playerprogress/GraphicSettingsSE.h"

#include <algorithm>

namespace Game::Scripts::Common::PlayerProgress {

using Scripts::Settings::SettingEnum;

// Tells a key stored as 0 from one never set, which GetSetting(key) alone cannot.
bool GraphicSettingsSE::IsExist(SettingEnum key) const {
    return std::any_of(_settings.begin(), _settings.end(), [key](const Settings& s) { return s.Setting == key; });
}

int32_t GraphicSettingsSE::GetSetting(SettingEnum key) const { return GetSetting(key, 0); }

int32_t GraphicSettingsSE::GetSetting(SettingEnum key, int32_t defaultValue) const {
    auto it = std::find_if(_settings.begin(), _settings.end(), [key](const Settings& s) { return s.Setting == key; });
    return it != _settings.end() ? it->Value : defaultValue;
}

void GraphicSettingsSE::SetSetting(SettingEnum key, int32_t value) {
    auto it = std::find_if(_settings.begin(), _settings.end(), [key](const Settings& s) { return s.Setting == key; });
    if (it != _settings.end())
        it->Value = value;
    else
        _settings.push_back(Settings{key, value});
    // Raised after the value is stored, so a handler that calls GetSetting reads the new one.
    OnSettingsChanged.Raise(key, value);
}

}  // namespace Game::Scripts::Common::PlayerProgress
