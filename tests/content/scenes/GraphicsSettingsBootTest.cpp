/*
 * Boots the game to the garage and checks which graphics settings end up in the saved progress,
 * the engine's quality level and the global shader keywords. On a first boot the device's memory
 * decides the quality and the result is stored; on a later one the stored values win. The memory
 * size and the store have to be set before BootToGarage, because the boot is where they are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/support/GameBootFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/SystemInfo.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Prefs.h"
#include "engine/render/Shader.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressSE.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/settings/SettingEnum.h"

namespace {

using Game::Scripts::Common::GameContext;
using Game::Scripts::Common::PlayerProgress::PlayerProgressSE;
using Game::Scripts::Common::PlayerProgress::PlayerProgressService;
using Game::Scripts::Settings::SettingEnum;

class GraphicsSettingsBootTest : public ContentTests::GameBootTest {
protected:
    void BootToGarage() { ASSERT_TRUE(BootUntil([](const std::string& scene) { return scene == "Garage"; })); }
    // The fallback of -100 matches no value expected here, so a setting that was never stored
    // fails its check.
    static int32_t Stored(SettingEnum key) { return GameContext::Progress()->GraphicSettings.GetSetting(key, -100); }
};

TEST_F(GraphicsSettingsBootTest, TheFirstBootStoresTheDefaultsWithTheQualityOfTheDevicesMemory) {
    Engine::SystemInfo::SetSystemMemorySize(6 * 1024);
    BootToGarage();
    EXPECT_NE(Engine::GameObject::Find("GraphicsSettings"), nullptr);
    EXPECT_EQ(Stored(SettingEnum::GlobalQuality), 1);
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Stored(SettingEnum::ShaderQuality), 1);
    EXPECT_TRUE(Engine::Shader::IsKeywordEnabled("QUALITY_MEDIUM"));
    EXPECT_EQ(Stored(SettingEnum::PlayerShadowMode), 1);
    EXPECT_EQ(Stored(SettingEnum::AdaptiveFramerate), 1);
    runner->Quit();
}

TEST_F(GraphicsSettingsBootTest, ALaterBootAppliesWhatIsStoredWhateverTheDevice) {
    PlayerProgressSE stored;
    stored.GraphicSettings.SetSetting(SettingEnum::GlobalQuality, 2);
    stored.GraphicSettings.SetSetting(SettingEnum::ShaderQuality, 0);
    Engine::Prefs::SetString(PlayerProgressService::PREFS_KEY, Engine::JsonFields::ToJson(stored));
    Engine::Prefs::Save();  // the boot reads the store from disk
    // Less memory than the 6 GB that give level 1 in the first test, so the expected level 2 can't
    // be put down to the device.
    Engine::SystemInfo::SetSystemMemorySize(3 * 1024);
    BootToGarage();
    EXPECT_EQ(Stored(SettingEnum::GlobalQuality), 2);
    EXPECT_EQ(Engine::QualitySettings::Names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 2);  // the highest
    // Shader quality 0 gives QUALITY_LOW although the global quality is 2, so the two are applied
    // separately. Comparing the whole list also shows that no second keyword stays on.
    EXPECT_EQ(Engine::Shader::EnabledGlobalKeywords(), (std::vector<std::string>{"QUALITY_LOW"}));
    runner->Quit();
}

}  // namespace
