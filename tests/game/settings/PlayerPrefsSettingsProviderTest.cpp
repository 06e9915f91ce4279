/*
 * Checks how settings are read from the preferences, by enum key or by preference name, and that
 * writing through the provider is refused. The reading test takes each key through the same path:
 * its name, its value while nothing is stored, and its value after a store. The preferences are
 * written directly, because the provider itself cannot store.
 */
#include "game/settings/PlayerPrefsSettingsProvider.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/io/Prefs.h"
#include "support/EngineFixture.h"

namespace {

using Game::Scripts::Settings::PlayerPrefsSettingsProvider;
using Game::Scripts::Settings::SettingEnum;
using PlayerPrefsSettingsProviderTest = TestSupport::EngineTest;

TEST_F(PlayerPrefsSettingsProviderTest, SettingsReadThePreferenceOfTheirKeyName) {
    struct Case {
        SettingEnum key;
        const char* name;
    };
    // Three of the names carry the "Settings/" prefix and the rest do not, so a name cannot be
    // derived from the enum alone. The last row shows a value without a name falling back to its
    // decimal digits.
    const Case cases[] = {
        {SettingEnum::ShaderQuality, "ShaderQuality"},
        {SettingEnum::ShadowQuality, "ShadowQuality"},
        {SettingEnum::TextureQuality, "TextureQuality"},
        {SettingEnum::PlayerRealtimeReflections, "Settings/PlayerRealtimeReflections"},
        {SettingEnum::PlayerShadowMode, "Settings/PlayerShadowMode"},
        {SettingEnum::PlayerCarMirrorMode, "PlayerCarMirrorMode"},
        {SettingEnum::Bloom, "Settings/Bloom"},
        {SettingEnum::Vignette, "Vignette"},
        {SettingEnum::MotionBlur, "MotionBlur"},
        {SettingEnum::DepthOfField, "DepthOfField"},
        {SettingEnum::AdaptiveFramerate, "AdaptiveFramerate"},
        {SettingEnum::ShowFramerate, "ShowFramerate"},
        {SettingEnum::ReduceTrafficLights, "ReduceTrafficLights"},
        {SettingEnum::GlobalQuality, "GlobalQuality"},
        {static_cast<SettingEnum>(7), "7"},
    };
    PlayerPrefsSettingsProvider provider;
    // Raised before each store, so the rows hold 11, 12 and so on up to 25, and a read of another
    // row's preference cannot match.
    int32_t value = 10;
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerPrefsSettingsProvider::KeyName(c.key), c.name);
        // Nothing is stored for this key yet, so the result is the fallback: 0 when none is given,
        // otherwise the -4 passed in.
        EXPECT_EQ(provider.GetSetting(c.key), 0) << c.name;
        EXPECT_EQ(provider.GetSetting(c.key, -4), -4) << c.name;
        Engine::Prefs::SetInt(c.name, ++value);
        EXPECT_EQ(provider.GetSetting(c.key, -4), value) << c.name;
        EXPECT_EQ(provider.GetSetting(std::string(c.name)), value) << c.name;
    }
    EXPECT_EQ(provider.GetSetting(std::string("Settings/Missing")), 0);
}

TEST_F(PlayerPrefsSettingsProviderTest, SettingIsNotImplementedAndStoresNothing) {
    PlayerPrefsSettingsProvider provider;
    // Called through the interface, so the test covers what a holder of an ISettingsProvider gets.
    Game::Scripts::Settings::ISettingsProvider& asInterface = provider;
    EXPECT_THROW(asInterface.SetSetting("Settings/Bloom", 1), std::logic_error);
    // The throw must come before a write, or a refused call would still change the preference.
    EXPECT_FALSE(Engine::Prefs::HasKey("Settings/Bloom"));
}

}  // namespace
