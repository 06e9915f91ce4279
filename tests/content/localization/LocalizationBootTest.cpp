/*
 * Boots the game with a given device locale and checks which language was chosen, which text table
 * was loaded and what was stored in the preferences. Each test sets the locale before Boot, since
 * the language is picked during the boot itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "engine/core/Startup.h"
#include "engine/io/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "tavro/core/gui/ServiceFade.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/localization/LocalizationText.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "content/support/GameBootFixture.h"
#include "tavro/support/SceneSwitchFixture.h"

namespace {

using Language = Languages::Language;
using Tavro::LocalizationManager;
using Tavro::SceneManagement::SceneLoaderBase;

// The game as it boots, with the shipped settings and tables and the start-up methods on.
class LocalizationBootTest : public ContentTests::GameBootTest {
protected:
    // Leaving InitScene ends the wait, so the first transition has happened by the time the checks
    // run.
    void Boot() { ASSERT_TRUE(BootUntil([](const std::string& scene) { return scene != "InitScene"; })); }
};

TEST_F(LocalizationBootTest, TheFirstTransitionLoadsTheShippedEnglishTable) {
    Engine::Platform::SetDeviceLocale("en-US");
    Boot();
    EXPECT_EQ(LocalizationManager::GetLanguage(), Language::English);
    EXPECT_EQ(LocalizationManager::loaded_text_lang(), Language::English);
    // The preference holds a number per language: 10 goes with English here, 30 with Russian in
    // the next test.
    EXPECT_EQ(Engine::Prefs::GetInt(Languages::settings_lang_pref), 10);
    // Fatal, because the next check dereferences the table.
    ASSERT_NE(LocalizationManager::localization_text(), nullptr);
    EXPECT_FALSE(LocalizationManager::localization_text()->data.empty());
    EXPECT_EQ(LocalizationManager::GetString("play_btn"), "Play");
}

TEST_F(LocalizationBootTest, AUkrainianDeviceGetsTheShippedRussianTable) {
    Engine::Platform::SetDeviceLocale("uk-UA");
    Boot();
    EXPECT_EQ(LocalizationManager::GetLanguage(), Language::Russian);
    EXPECT_EQ(LocalizationManager::loaded_text_lang(), Language::Russian);
    EXPECT_EQ(Engine::Prefs::GetInt(Languages::settings_lang_pref), 30);
    // Ruling out both "####" and the English word shows that the key has a text of its own in this
    // table, without tying the test to the exact Russian wording.
    EXPECT_NE(LocalizationManager::GetString("play_btn"), "####");
    EXPECT_NE(LocalizationManager::GetString("play_btn"), "Play");
}

}  // namespace
