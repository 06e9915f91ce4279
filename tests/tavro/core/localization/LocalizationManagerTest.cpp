/*
 * Drives the static LocalizationManager through lookups before and after a table is loaded,
 * through missing table files and through downloads that finish in an awkward order. Initialize
 * hands over a storage and starts the first load, and SetLanguage starts later ones. GetLanguage
 * tells the chosen language and loaded_text_lang the table in use; the two differ after a fallback
 * or while a download is under way. The log shows whether a missing text counted as an error.
 */
#include "tavro/core/localization/LocalizationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/io/Prefs.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedHttpTransport.h"
#include "tavro/core/localization/LocalizationFixture.h"
#include "tavro/core/localization/LocalizationResources.h"
#include "tavro/core/localization/LocalizationText.h"

namespace {

using Engine::LogLevel;
using Tavro::LocalizationManager;
using Tavro::TextFormat;
using Tavro::Localization::LocalizationResources;

class LocalizationManagerTest : public TavroTests::LocalizationTest {
protected:
    void Install(Language lang) {
        // The manager takes ownership of the storage. Settings have to be final before this call,
        // since the load it starts reads them.
        LocalizationManager::Initialize(std::make_unique<LocalizationResources>(), lang);
    }
};

TEST_F(LocalizationManagerTest, GetStringBeforeATableIsLoaded) {
    // Without a table format there is nothing to wait for, so an early lookup is no mistake: it
    // gives the default, or "####", and logs no error.
    Settings().locale_text_format = TextFormat::none;
    EXPECT_EQ(LocalizationManager::GetString("hello", "d"), "d");
    EXPECT_EQ(LocalizationManager::GetString("hello"), "####");
    EXPECT_EQ(Log().Count(LogLevel::Error), 0u);

    // With a format set, the same lookup still returns the default but is reported as coming too
    // early.
    Settings().locale_text_format = TextFormat::JsonSingleRoot;
    EXPECT_EQ(LocalizationManager::GetString("hello", "d"), "d");
    EXPECT_TRUE(Log().Contains(LogLevel::Error, std::string("You try to get the string [hello] early. ") +
                                                     LocalizationManager::earlyTryMessage));
}

TEST_F(LocalizationManagerTest, GetStringOfALoadedTable) {
    ShipTables();
    Install(Language::English);
    ASSERT_EQ(LocalizationManager::loaded_text_lang(), Language::English);
    EXPECT_EQ(LocalizationManager::GetString("hello"), "Hello");
    EXPECT_EQ(LocalizationManager::GetString("missing"), "####");
    EXPECT_EQ(LocalizationManager::GetString("missing", "d"), "d");
    // Counted before the next lookup on purpose: leaving the default out is silent, while passing
    // an empty one for a missing key logs an error.
    EXPECT_EQ(Log().Count(LogLevel::Error), 0u);
    EXPECT_EQ(LocalizationManager::GetString("missing", ""), "####");
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "Text with key 'missing'  does not exist ."));
}

TEST_F(LocalizationManagerTest, AMissingTableFallsBackToTheMainLanguageAndAMissingMainTableKeepsThePrevious) {
    WriteContent("LanguageText/Textenglish.json", Table({{"hello", "Hello"}}));
    // No Russian file was written, so the texts come from the main language while the chosen
    // language stays Russian.
    Install(Language::Russian);
    EXPECT_EQ(LocalizationManager::GetLanguage(), Language::Russian);
    EXPECT_EQ(LocalizationManager::loaded_text_lang(), Language::English);
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, "Text file for Russian not found !"));

    std::filesystem::remove(content / "LanguageText/Textenglish.json");
    // The log already holds this warning from Install. Clearing it makes sure that the one found
    // below belongs to the later switch.
    Log().Clear();
    LocalizationManager::SetLanguage(Language::English);
    LocalizationManager::SetLanguage(Language::Russian);
    // Neither table file exists any more, so the English table loaded earlier stays in use instead
    // of leaving the game without texts.
    EXPECT_EQ(LocalizationManager::loaded_text_lang(), Language::English);
    EXPECT_EQ(LocalizationManager::GetString("hello"), "Hello");
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, "Text file for Russian not found !"));
}

// Tables from an address arrive later; a table for a language no longer chosen must not replace the current one.
TEST_F(LocalizationManagerTest, ATableThatArrivesAfterAnotherLanguageWasChosenIsNotUsed) {
    Settings().localized_local_storage.clear();
    Settings().localized_text_path = Tavro::PathInfo{"https://example.test/text/", ""};
    auto transport = std::make_unique<Engine::ScriptedHttpTransport>();
    // Taken before the pointer is moved away. The transport object itself does not move, so the
    // reference stays valid as long as Http keeps it installed.
    auto& script = *transport;
    Engine::Http::SetTransport(std::move(transport));
    Engine::HttpResponse english{200, {}, Table({{"hello", "Hello"}})};
    Engine::HttpResponse russian{200, {}, Table({{"hello", "Privet"}})};
    script.SetAnswer(Engine::HttpMethod::Get, "https://example.test/text/english.json", {english, 1});
    // Russian gets the larger delay, so its answer is still under way when English is chosen
    // again.
    script.SetAnswer(Engine::HttpMethod::Get, "https://example.test/text/russian.json", {russian, 5});

    Install(Language::English);
    ASSERT_TRUE(Runner().RunUntil([] { return LocalizationManager::loaded_text_lang() == Language::English; }, 10));
    LocalizationManager::SetLanguage(Language::Russian);
    // Gives the Russian request a frame to go out before the language changes back.
    Runner().Step();
    LocalizationManager::SetLanguage(Language::English);
    Runner().RunFrames(10);
    // One request per language: going back to English sends no third. The frames run above leave
    // room for the late Russian answer, which must not change the table in use.
    EXPECT_EQ(script.Requests().size(), 2u);
    EXPECT_EQ(LocalizationManager::GetLanguage(), Language::English);
    EXPECT_EQ(LocalizationManager::loaded_text_lang(), Language::English);
    EXPECT_EQ(LocalizationManager::GetString("hello"), "Hello");

    // Chosen again, the download is taken.
    LocalizationManager::SetLanguage(Language::Russian);
    ASSERT_TRUE(Runner().RunUntil([] { return LocalizationManager::loaded_text_lang() == Language::Russian; }, 10));
    EXPECT_EQ(LocalizationManager::GetString("hello"), "Privet");
}

TEST_F(LocalizationManagerTest, SoundsBeforeAStorageIsInstalled) {
    EXPECT_EQ(LocalizationManager::GetSound("click"), nullptr);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, std::string("You try to get the AudioClip [click] early. ") +
                                                     LocalizationManager::earlyTryMessage));
    // A null clip is reported as such even though no storage is installed yet.
    LocalizationManager::AddSound(nullptr, true);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "You try to add the NULL AudioClip"));
}

}  // namespace
