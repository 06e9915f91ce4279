#pragma once
#include <cstdint>
#include <vector>

#include "engine/events/Event.h"
#include "game/settings/SettingEnum.h"

namespace Game::Scripts::Common::PlayerProgress {

// Graphics settings by key, at most one entry per key, in the order keys were first set.
class GraphicSettingsSE {
public:
    struct Settings {
        Scripts::Settings::SettingEnum Setting{};
        int32_t Value = 0;

        template <class V>
        void Fields(V& v) {
            v("Setting", Setting);
            v("Value", Value);
        }
    };

    bool IsExist(Scripts::Settings::SettingEnum key) const;
    // The first entry's value, or 0 when the key is not set.
    int32_t GetSetting(Scripts::Settings::SettingEnum key) const;
    int32_t GetSetting(Scripts::Settings::SettingEnum key, int32_t defaultValue) const;
    // Raises OnSettingsChanged on every call, also when the value is unchanged.
    void SetSetting(Scripts::Settings::SettingEnum key, int32_t value);

    template <class V>
    void Fields(V& v) {
        v("_settings", _settings);
    }

    Engine::Event<Scripts::Settings::SettingEnum, int32_t> OnSettingsChanged;

private:
    std::vector<Settings> _settings;
};

}  // namespace Game::Scripts::Common::PlayerProgress
