#pragma once
#include <cstdint>
#include <string>

namespace Game::Scripts::Settings {

// Integer settings by text key.
class ISettingsProvider {
public:
    virtual ~ISettingsProvider() = default;
    virtual int32_t GetSetting(const std::string& key) = 0;
    virtual void SetSetting(const std::string& key, int32_t value) = 0;
};

}  // namespace Game::Scripts::Settings
