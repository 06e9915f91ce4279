/*
 * Loads the shipped text tables under the names the settings produce and checks that they hold the
 * same keys, with no blank or repeated entry. SetUp installs settings for English and Russian,
 * Load builds the resource name from them and parses the text, and the test compares the resulting
 * key sets. Errors logged on the way fail the test as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Resources.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "tavro/core/Enums.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/localization/LocalizationText.h"

namespace {

using Language = Languages::Language;
using Tavro::TextFormat;
using Tavro::Localization::LocalizationText;

// The keys the framework and the game look up, with the English text where one is authored.
struct NamedKey {
    const char* key;
    const char* english;  // nullptr: any text
};
constexpr NamedKey kNamedKeys[] = {
    {"quit_dialogue", "Do you want to quit ?"},  // QuitMenu's question
    {"play_btn", nullptr},                       // LanguageText's alias
};

// Pairs a language with the resource name that the settings must produce for it.
struct ShippedTable {
    Language lang;
    const char* resource;
};
constexpr ShippedTable kTables[] = {
    {Language::English, "LanguageText/Textenglish.json"},
    {Language::Russian, "LanguageText/Textrussian.json"},
};

class ShippedTextTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Paths::SetContentPath("");
        auto data = std::make_unique<Tavro::TavroSettingsData>();
        data->localized_local_storage = {Language::English, Language::Russian};
        data->locale_text_format = TextFormat::JsonSingleRoot;
        Tavro::TavroSettings::ReplaceForTests(std::move(data));
    }
    // The replaced settings are shared static state, so without the reset later tests would run
    // with them.
    void TearDown() override { Tavro::TavroSettings::ResetForTests(); }

    std::shared_ptr<LocalizationText> Load(const ShippedTable& shipped) {
        const auto& settings = Tavro::TavroSettings::settings();
        // Built from the settings and not taken from the row, so a changed path or file extension
        // shows up as a mismatch with the shipped name.
        const std::string name = settings.localized_text_path.PathResource(shipped.lang) +
                                 std::string(Tavro::FileExtension(settings.locale_text_format));
        // Load returns a value, and the fatal ASSERT macros work only in functions returning void.
        // It therefore goes on after a failed check, and the caller stops on a null table.
        EXPECT_EQ(name, shipped.resource);
        const auto text = Engine::Resources::LoadText(name);
        EXPECT_TRUE(text) << name;
        // Stays null when there is no text to parse.
        std::shared_ptr<LocalizationText> table;
        if (text)
            LocalizationText::TryParse(*text, settings.locale_text_format, table, Tavro::Enums::ToString(shipped.lang));
        EXPECT_TRUE(table) << name;
        return table;
    }

    // Constructed with the fixture, before SetUp runs, so errors logged while the settings are
    // installed count too.
    Engine::ScopedLogCapture log;
};

TEST_F(ShippedTextTablesTest, EveryLanguageHasTheSameCompleteKeys) {
    std::optional<std::set<std::string>> firstKeys;
    for (const auto& shipped : kTables) {
        auto table = Load(shipped);
        ASSERT_TRUE(table) << shipped.resource;
        std::set<std::string> keys;
        for (const auto& entry : table->data) {
            EXPECT_FALSE(entry.key.empty()) << shipped.resource;
            EXPECT_FALSE(entry.text.empty()) << shipped.resource << ": " << entry.key;
            // insert reports false for a key already present. The set comparison further down
            // could not notice a repeat, since a set keeps one copy.
            EXPECT_TRUE(keys.insert(entry.key).second) << shipped.resource << " repeats " << entry.key;
        }
        for (const auto& named : kNamedKeys) {
            EXPECT_TRUE(keys.contains(named.key)) << shipped.resource << " lacks " << named.key;
            // The authored wording is English, so the Russian table only has to contain the key.
            if (named.english && shipped.lang == Language::English) {
                EXPECT_EQ(table->Get(named.key, ""), named.english);
            }
        }
        // The first row, English, sets the reference and is compared with itself; the Russian keys
        // are then compared with it, so a key missing or extra on either side fails.
        if (!firstKeys) firstKeys = keys;
        EXPECT_EQ(keys, *firstKeys) << shipped.resource;
    }
    // Catches trouble that was logged as an error although a table came back.
    EXPECT_EQ(log->Count(Engine::LogLevel::Error), 0u);
}

}  // namespace
