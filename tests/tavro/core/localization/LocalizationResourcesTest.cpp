/*
 * Installs a LocalizationResources storage over small shipped tables and sound files and checks
 * what a language switch changes: texts, sounds, the saved preference and the announcement to
 * listeners. The fixture's listener records the announced languages in order, so a test can tell
 * one announcement from two or none. The last tests run the start-up method, once with bundle
 * storage enabled and once with the game's own settings and tables.
 */
#include "tavro/core/localization/LocalizationResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Startup.h"
#include "engine/io/Prefs.h"
#include "support/WavFile.h"
#include "tavro/core/audio/LanguageAudio.h"
#include "tavro/core/localization/InitLocalization.h"
#include "tavro/core/localization/LocalizationFixture.h"
#include "tavro/core/localization/LocalizationText.h"

namespace {

using Engine::LogLevel;
using Tavro::LocalizationManager;
using Tavro::Localization::InitLocalization;
using Tavro::Localization::LocalizationResources;

class LocalizationResourcesTest : public TavroTests::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        ShipTables();
        // Added before any Install, so announcements made during the first load are recorded too.
        // Tests that care only about a later switch clear the list first.
        LocalizationManager::AddOnLanguageLoaded(listener);
    }
    void Install(Language lang) {
        LocalizationManager::Initialize(std::make_unique<LocalizationResources>(), lang);
    }

    std::vector<Language> announced;
    Engine::Action<Language> listener{[this](Language lang) { announced.push_back(lang); }};
};

TEST_F(LocalizationResourcesTest, SwitchingEnglishToRussianReplacesTheSoundsSavesAndAnnouncesOnce) {
    // The clips have different names, so a replaced sound table shows on both sides: "hello" must
    // vanish when "privet" arrives.
    WriteContent("Sounds/MultiLanguage/English/hello.wav", TestSupport::SilentWavText());
    WriteContent("Sounds/MultiLanguage/Russian/privet.wav", TestSupport::SilentWavText());
    Install(Language::English);
    // Without this check, the null for "hello" after the switch would prove nothing.
    ASSERT_NE(LocalizationManager::GetSound("hello"), nullptr);
    announced.clear();

    Tavro::NextFrameCall::ResetForTests();
    Languages::SetLanguage(Language::Russian);
    EXPECT_EQ(announced, std::vector<Language>{Language::Russian});
    EXPECT_EQ(Engine::Prefs::GetInt(Languages::settings_lang_pref), 30);
    EXPECT_EQ(LocalizationManager::GetLanguage(), Language::Russian);
    EXPECT_EQ(LocalizationManager::loaded_text_lang(), Language::Russian);
    EXPECT_EQ(LocalizationManager::GetString("hello"), "Privet");
    // Sound names are matched without regard to case, while the clip keeps the name of its file.
    ASSERT_NE(LocalizationManager::GetSound("PRIVET"), nullptr);
    EXPECT_EQ(LocalizationManager::GetSound("PRIVET")->Name(), "privet");
    EXPECT_EQ(LocalizationManager::GetSound("hello"), nullptr);
}

TEST_F(LocalizationResourcesTest, TheLoadedLanguageAgainRaisesAndSavesNothing) {
    Install(Language::English);
    announced.clear();
    // With the key deleted first, any new save would show up as an existing key, even if it wrote
    // the same value.
    Engine::Prefs::DeleteKey(Languages::settings_lang_pref);
    LocalizationManager::SetLanguage(Language::English);
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(Engine::Prefs::HasKey(Languages::settings_lang_pref));
}

TEST_F(LocalizationResourcesTest, ALanguageNotOfferedIsRefusedAndTheCurrentOneAnnouncedAgain) {
    Install(Language::German);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "Language are not available for project German"));
    // German is not among the offered English and Russian. At the first install there is no
    // earlier language to announce instead, so listeners hear nothing and the storage is not
    // ready.
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(LocalizationManager::storage()->IsLanguageReady());

    // A refused first language does not block the storage, so an offered one can still be loaded.
    LocalizationManager::SetLanguage(Language::Russian);
    announced.clear();
    Engine::Prefs::DeleteKey(Languages::settings_lang_pref);
    LocalizationManager::SetLanguage(Language::German);
    // With a language loaded, a refusal announces that one again, so listeners hear which language
    // is really in force. The refused choice is not saved.
    EXPECT_EQ(announced, std::vector<Language>{Language::Russian});
    EXPECT_FALSE(Engine::Prefs::HasKey(Languages::settings_lang_pref));
    EXPECT_EQ(LocalizationManager::GetLanguage(), Language::Russian);
}

TEST_F(LocalizationResourcesTest, ADuplicateSoundNameIsReportedAndTheFirstKept) {
    // The two names differ only in case, so the test needs a file system that tells them apart;
    // otherwise the second write would replace the first file and no duplicate would arise.
    WriteContent("Sounds/NonLanguage/Click.wav", TestSupport::SilentWavText());
    WriteContent("Sounds/NonLanguage/click.wav", TestSupport::SilentWavText());
    Install(Language::English);
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "Can't add sound [click]"));
    Engine::AudioClip* clip = LocalizationManager::GetSound("CLICK");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Click");
    // A missing name is an error here because language-independent sounds exist. The next test has
    // none and expects the same lookup to log nothing.
    EXPECT_EQ(LocalizationManager::GetSound("missing"), nullptr);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "Sound [missing] not found!"));
}

TEST_F(LocalizationResourcesTest, WithoutLanguageIndependentSoundsAMissingNameIsNoError) {
    Install(Language::English);
    EXPECT_EQ(LocalizationManager::GetSound("missing"), nullptr);
    EXPECT_EQ(Log().Count(LogLevel::Error), 0u);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    EXPECT_EQ(Tavro::Audio::LanguageAudio::GetSoundByName("missing", true), nullptr);
#pragma GCC diagnostic pop
}

TEST_F(LocalizationResourcesTest, AddSoundGoesToTheTableAsked) {
    Install(Language::English);
    // The storage gives back the very pointers it was given, so the clips have to outlive the
    // lookups below.
    Engine::AudioClip voice("Voice"), beep("Beep");
    LocalizationManager::AddSound(&voice, true);
    LocalizationManager::AddSound(&beep, false);
    Engine::AudioClip* clip = nullptr;
    EXPECT_TRUE(LocalizationManager::storage()->TryGetSoundLang("voice", clip));
    EXPECT_EQ(clip, &voice);
    // The flag passed to AddSound chose the table: true put "Voice" with the language's sounds,
    // false put "Beep" with the independent ones.
    EXPECT_TRUE(LocalizationManager::storage()->TryGetSoundNonLang("beep", clip));
    EXPECT_EQ(clip, &beep);
}

TEST_F(LocalizationResourcesTest, WithBundleStorageTheStartUpMethodInstallsNothing) {
    Settings().asset_bundle_storage_enabled = true;
    Engine::Platform::SetDeviceLocale("ru-RU");
    InitLocalization::Init();
    // Only the language is settled, here from the device locale. No storage is created and nothing
    // is announced.
    EXPECT_EQ(LocalizationManager::storage(), nullptr);
    EXPECT_EQ(LocalizationManager::GetLanguage(), Language::Russian);
    EXPECT_TRUE(announced.empty());
}

// The game's own settings and tables, as the start-up method finds them after the first scene.
TEST_F(LocalizationResourcesTest, TheStartUpMethodLoadsTheShippedEnglishTable) {
    // Init is called directly below, so this check is what shows that it is also registered to run
    // at start-up.
    const auto names = Engine::Startup::Names(Engine::StartupStage::AfterSceneLoad);
    EXPECT_NE(std::find(names.begin(), names.end(), "InitLocalization.Init"), names.end());
    Engine::Paths::SetContentPath("");
    Engine::Paths::SetGeneratedContentPath("");
    Tavro::TavroSettings::ResetForTests();
    // Needed after the paths change, so that nothing read from the fixture's folders is used in
    // place of the shipped files.
    Engine::Resources::UnloadAll();

    InitLocalization::Init();
    EXPECT_EQ(announced, std::vector<Language>{Language::English});
    EXPECT_EQ(Engine::Prefs::GetInt(Languages::settings_lang_pref), 10);
    ASSERT_EQ(LocalizationManager::loaded_text_lang(), Language::English);
    // The file is parsed here a second time, independently of the loader, and compared by size and
    // first entry, so the test need not change when texts are edited. The first entry also holds
    // if keys repeat, because the first duplicate wins.
    const auto shipped =
        nlohmann::json::parse(*Engine::Resources::LoadText("LanguageText/Textenglish.json"))["data"];
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(LocalizationManager::localization_text()->data.size(), shipped.size());
    EXPECT_EQ(LocalizationManager::GetString(shipped[0]["key"].get<std::string>()),
              shipped[0]["text"].get<std::string>());
}

}  // namespace
