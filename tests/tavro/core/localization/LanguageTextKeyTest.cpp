/*
 * Gives labels a key and an authored text, then compares what their Text component shows after a
 * storage is installed, after another language is announced and after the label is enabled again.
 * Two deprecated component types go through the same steps, so scenes that use them keep working.
 */
#include "tavro/core/localization/LanguageTextKey.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "tavro/core/localization/LanguageText.h"
#include "tavro/core/localization/PickerFixture.h"
#include "tavro/core/linker/LanguageTextKey.h"

namespace {

using Tavro::Localization::LanguageTextKey;

class LanguageTextKeyTest : public TavroTests::PickerTest {
protected:
    static LanguageTextKey* Label(const std::string& key, const std::string& authored) {
        return Make<LanguageTextKey>("Label", [&](LanguageTextKey& c) {
            c.text_key = key;
            c.gameObject()->AddComponent<Engine::Text>()->SetText(authored);
        });
    }
    static std::string Shown(const Engine::Component* c) { return c->GetComponent<Engine::Text>()->GetText(); }
};

TEST_F(LanguageTextKeyTest, ALoadedLanguageShowsItsTextAndAMissingKeyKeepsTheAuthoredText) {
    ShipTables();
    Install(Language::English);
    LanguageTextKey* hello = Label("hello", "Hi");
    LanguageTextKey* missing = Label("missing_key", "Play");
    EXPECT_EQ(Shown(hello), "Hello");
    EXPECT_EQ(Shown(missing), "Play");

    Announce(Language::Russian);
    EXPECT_EQ(Shown(hello), "Privet");
    EXPECT_EQ(Shown(missing), "Play");
    // The authored text is kept apart from the shown one, so it is still "Hi" after "Hello" and
    // "Privet" were written to the Text component.
    EXPECT_EQ(hello->defaultValue, "Hi");
    EXPECT_FALSE(Log().Contains("does not exist"));
}

TEST_F(LanguageTextKeyTest, ADisabledLabelIsRefreshedWhenEnabledAgain) {
    ShipTables();
    Install(Language::English);
    LanguageTextKey* hello = Label("hello", "Hi");
    hello->SetEnabled(false);
    Announce(Language::Russian);
    // A disabled label misses the announcement. No second one follows, so enabling it has to look
    // the text up again by itself.
    EXPECT_EQ(Shown(hello), "Hello");
    hello->SetEnabled(true);
    EXPECT_EQ(Shown(hello), "Privet");
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
TEST_F(LanguageTextKeyTest, TheObsoleteFormsStillWork) {
    // The two tables share no key on purpose. "play_btn" is absent in English, so the old
    // component replaces its authored "Play" with "####", and it shows "Igrat" once the Russian
    // table is loaded.
    WriteContent("LanguageText/Textenglish.json", Table({{"hello", "Hello"}}));
    WriteContent("LanguageText/Textrussian.json", Table({{"play_btn", "Igrat"}}));
    Install(Language::English);
    auto* old = Make<Tavro::Localization::LanguageText>("Old", [](auto& c) {
        c.gameObject()->template AddComponent<Engine::Text>()->SetText("Play");
    });
    EXPECT_EQ(Shown(old), "####");
    Announce(Language::Russian);
    EXPECT_EQ(Shown(old), "Igrat");

    auto* linked = Make<Tavro::Linker::LanguageTextKey>("Linked", [](auto& c) {
        c.text_key = "missing_key";
        c.gameObject()->template AddComponent<Engine::Text>()->SetText("Go");
    });
    // The Russian table is current here and lacks the key, so this form keeps its authored text,
    // unlike the old one above.
    EXPECT_EQ(Shown(linked), "Go");
}
#pragma GCC diagnostic pop

}  // namespace
