/*
 * Gives each localization test a fresh start, because the manager, settings, paths and resources
 * are static and would carry over from one test to the next. SetUp points the content paths below
 * the test's data folder and replaces the settings, and TearDown undoes this. A derived test
 * changes Settings() and writes its tables first, then installs a storage, so that the load sees
 * both.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "engine/io/Paths.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/localization/Languages.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/scenemanagement/PendingLoadables.h"
#include "tavro/core/services/ServicesFixture.h"

namespace TavroTests {

// Services plus empty content folders (shipped and generated), settings offering English and Russian with JSON tables shipped for
// both under "LanguageText/Text", a device in "en-US", no storage installed and a level scene active (so text
// tasks start at once).
class LocalizationTest : public ServicesTest {
protected:
    using Language = Languages::Language;

    void SetUp() override {
        ServicesTest::SetUp();
        // Done here as well as in TearDown, so that state left by a test without this fixture
        // cannot leak in.
        Reset();
        content = std::filesystem::path(dataDir) / "content";
        std::filesystem::create_directories(content);
        Engine::Paths::SetContentPath(content.string());
        Engine::Paths::SetGeneratedContentPath((std::filesystem::path(dataDir) / "generated").string());
        auto data = std::make_unique<Tavro::TavroSettingsData>();
        data->available_languages = {Language::English, Language::Russian};
        data->localized_local_storage = {Language::English, Language::Russian};
        data->locale_text_format = Tavro::TextFormat::JsonSingleRoot;
        data->localized_text_path = Tavro::PathInfo{"LanguageText/Text", ""};
        // The whole settings object is replaced, so what a test changes through Settings() does
        // not last beyond the next SetUp.
        Tavro::TavroSettings::ReplaceForTests(std::move(data));
        Engine::Platform::SetDeviceLocale("en-US");
        EnterScene("Level_1");
    }
    void TearDown() override {
        Reset();
        Engine::Paths::SetContentPath("");
        Engine::Paths::SetGeneratedContentPath("");
        ServicesTest::TearDown();
    }
    static void Reset() {
        Tavro::LocalizationManager::ResetForTests();
        Tavro::SceneManagement::PendingLoadables::ResetForTests();
        // Drops loaded resources, so a table read by one test is not still held when the next one
        // writes a file of the same name.
        Engine::Resources::UnloadAll();
    }

    static Tavro::TavroSettingsData& Settings() { return Tavro::TavroSettings::settings(); }

    void WriteContent(const std::string& relative, const std::string& text) {
        const auto path = content / relative;
        // The stream below does not create folders, so they must exist first. It is a temporary
        // that closes at the end of its statement, so the file is complete when this method
        // returns.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A JSON table with one entry per pair.
    static std::string Table(const std::vector<std::pair<std::string, std::string>>& entries) {
        // Keys and texts are inserted without escaping, so they must hold no quotes or
        // backslashes. An empty list gives {"data":[]}, a valid table without entries.
        std::string json = "{\"data\":[";
        for (size_t i = 0; i < entries.size(); ++i)
            json += (i ? "," : "") + std::string("{\"key\":\"") + entries[i].first + "\",\"text\":\"" +
                    entries[i].second + "\"}";
        return json + "]}";
    }
    // Shipped tables with the key "hello".
    void ShipTables() {
        // The name is the settings' path "LanguageText/Text" followed by the language name in
        // lower case and the format's extension.
        WriteContent("LanguageText/Textenglish.json", Table({{"hello", "Hello"}}));
        WriteContent("LanguageText/Textrussian.json", Table({{"hello", "Privet"}}));
    }

    std::filesystem::path content;
};

}  // namespace TavroTests
