/*
 * Builds one toggle per language in a shared group, steps the runner once and checks which toggles
 * stay visible and which one is on, then flips another to see the language change. The storage
 * that Install returns records the requests it gets, which lets the test tell the initial state of
 * a toggle from a real switch.
 */
#include "tavro/core/localization/LangToggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tavro/core/localization/PickerFixture.h"

namespace {

using Tavro::Localization::LangToggle;

class LangToggleTest : public TavroTests::PickerTest {
protected:
    LangToggle* Toggle(Languages::Language lang, Engine::ToggleGroup* group) {
        return Make<LangToggle>(Languages::NameOf(lang), [&](LangToggle& t) {
            t.lang = lang;
            t.gameObject()->AddComponent<Engine::Toggle>()->SetGroup(group);
        });
    }
    static Engine::Toggle* Of(LangToggle* t) { return t->GetComponent<Engine::Toggle>(); }
};

TEST_F(LangToggleTest, OnlyOfferedLanguagesShowTheCurrentOneStartsOnAndAnotherSwitchesOnce) {
    Offer({Language::English, Language::Russian});
    auto* storage = Install(Language::English);
    auto* group = Engine::GameObject::Create("Group")->AddComponent<Engine::ToggleGroup>();
    LangToggle* english = Toggle(Language::English, group);
    LangToggle* russian = Toggle(Language::Russian, group);
    LangToggle* german = Toggle(Language::German, group);
    Runner().Step();

    EXPECT_FALSE(german->gameObject()->ActiveSelf());
    EXPECT_TRUE(Of(english)->isOn());
    EXPECT_FALSE(Of(russian)->isOn());
    // Turning on the current language's toggle at the start must not count as a choice, so no
    // request has been recorded yet.
    EXPECT_TRUE(storage->requests.empty());

    Of(russian)->SetIsOn(true);
    EXPECT_FALSE(Of(english)->isOn());
    // Exactly one entry: English going off through the group asks for nothing.
    EXPECT_EQ(storage->requests, std::vector<Languages::Language>{Language::Russian});
    EXPECT_EQ(Languages::GetLanguage(), Language::Russian);
}

}  // namespace
