/*
 * Builds language buttons with flag sprites and checks the flag and label they show, the settings
 * object they hide and the toggles they spawn. A flag is tied to its language only by its sprite
 * name, compared without regard to case. The button follows a language announced later, and a
 * spawned toggle works the other way round, as switching it on changes the language. The offered
 * languages and the log are shared state that comes from the fixture.
 */
#include "tavro/core/localization/LangButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tavro/core/localization/LangToggle.h"
#include "tavro/core/localization/PickerFixture.h"

namespace {

using Engine::LogLevel;
using Tavro::Localization::LangButton;
using Tavro::Localization::LangToggle;

class LangButtonTest : public TavroTests::PickerTest {
protected:
    // The fixture owns the sprites and hands out raw pointers. They stay valid when the vector
    // grows, since only the owning pointers move and not the sprites.
    Engine::Sprite* Flag(const std::string& name) {
        auto sprite = Engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f});
        sprite->SetName(name);
        sprites.push_back(std::move(sprite));
        return sprites.back().get();
    }
    LangButton* Button(std::vector<Engine::Sprite*> flags, Engine::GameObject* settings = nullptr) {
        // The fields are filled in the callback given to Make, since the tests expect the flag,
        // the label and the hidden settings as soon as Make returns. A null flag is put in the
        // list like any other.
        return Make<LangButton>("LangButton", [&](LangButton& b) {
            for (auto* flag : flags) b.lang_array.emplace_back(flag);
            b.parentSettings = settings;
            b.language_text = Engine::GameObject::Create("Label")->AddComponent<Engine::Text>();
        });
    }
    // Counts the entries that contain the text, so a shorter text matches more: leaving out the
    // name at the end counts the reports for every bad name.
    int Count(const std::string& line) {
        int n = 0;
        for (const auto& entry : Log().Entries())
            if (entry.message.find(line) != std::string::npos) ++n;
        return n;
    }

    // Declared before the sprites that are cut from it, and therefore destroyed after them.
    std::shared_ptr<Engine::Texture2D> texture = std::make_shared<Engine::Texture2D>(4, 4);
    std::vector<std::unique_ptr<Engine::Sprite>> sprites;
};

// With one language or none there is nothing to choose, so the object given as parentSettings is
// switched off; from two on it stays active.
TEST_F(LangButtonTest, ParentSettingsAreHiddenWhenAtMostOneLanguageIsOffered) {
    struct Case {
        std::vector<Languages::Language> offered;
        bool kept;
    };
    const Case cases[] = {
        {{Language::English, Language::Russian}, true},
        {{Language::Russian}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered.size());
        Offer(c.offered);
        Engine::GameObject* settings = Engine::GameObject::Create("Settings");
        Button({}, settings);
        EXPECT_EQ(settings->ActiveSelf(), c.kept);
    }
}

TEST_F(LangButtonTest, FlagsAreFoundByLanguageNameInAnyCaseAndABadNameIsReportedOnce) {
    Install(Language::English);
    Engine::Sprite* english = Flag("english");
    Engine::Sprite* russian = Flag("RUSSIAN");
    Engine::Sprite* bad = Flag("flag");
    // The null entry and the bad name stand before the Russian flag, so finding that flag later
    // proves that the search goes past both.
    LangButton* button = Button({english, nullptr, bad, russian});

    EXPECT_EQ(Count("Icon Key should be language name, but is: flag"), 1);
    EXPECT_EQ(button->GetButtonImage()->GetSprite(), english);
    EXPECT_EQ(button->language_text->GetText(), "Language: English");

    Announce(Language::Russian);
    EXPECT_EQ(button->GetButtonImage()->GetSprite(), russian);
    EXPECT_EQ(button->language_text->GetText(), "Язык: Русский");
    // Still one after the language change: the names are not reported again when the button looks
    // for another flag.
    EXPECT_EQ(Count("Icon Key should be language name"), 1);

    // A language without a flag gives null and an error in the log, which callers have to expect.
    EXPECT_EQ(button->GetLangSprite(Language::German), nullptr);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "Language icon not found for name: German"));
}

// Swedish has no label of its own and falls back to the English pattern with the language's
// English name.
TEST_F(LangButtonTest, LabelsAreWrittenInTheirOwnLanguage) {
    struct Case {
        Languages::Language lang;
        const char* label;
    };
    const Case cases[] = {
        {Language::English, "Language: English"}, {Language::Russian, "Язык: Русский"},
        {Language::German, "Sprache: Deutsche"},  {Language::Hindi, "भाषा हिंदी"},
        {Language::Swedish, "Language: Swedish"},
    };
    for (const auto& c : cases) EXPECT_EQ(LangButton::GetLangText(c.lang), c.label);
}

TEST_F(LangButtonTest, SpawnedTogglesReplaceTheOldChildrenAndWakeWithTheirOwnLanguage) {
    Install(Language::English);
    // The spawned toggle needs a target graphic that is an Image, because the flag is shown on it
    // and the check below casts to that type.
    Engine::Resources::RegisterTemplate("LangToggleTemplate", [] {
        Engine::GameObject* go = Engine::GameObject::Create("Toggle");
        auto* toggle = go->AddComponent<Engine::Toggle>();
        toggle->SetTargetGraphic(go->AddComponent<Engine::Image>());
        go->AddComponent<LangToggle>();
        return go;
    });
    Engine::GameObject* list = Engine::GameObject::Create("List");
    auto* group = list->AddComponent<Engine::ToggleGroup>();
    Engine::GameObject::Create("Old")->SetParent(list, false);
    Engine::Sprite* english = Flag("English");
    Engine::Sprite* russian = Flag("russian");
    // Russian is put first on purpose: the toggles must follow the order of this list, and the
    // current language, English, must be found in second place.
    LangButton* button = Button({russian, english});
    button->toggles_parrent = list->transform();
    button->toggle_prefab = Engine::Resources::LoadTemplate("LangToggleTemplate");

    button->SpawnToggles();
    // The children are counted after one frame has run. Two flags give two toggles, so the child
    // named Old must be gone by then.
    Runner().Step();
    ASSERT_EQ(list->ChildCount(), 2u);
    const struct {
        const char* name;
        Languages::Language lang;
        Engine::Sprite* flag;
    } expected[] = {{"Russian", Language::Russian, russian}, {"English", Language::English, english}};
    for (size_t i = 0; i < 2; ++i) {
        Engine::GameObject* child = list->Child(i);
        SCOPED_TRACE(expected[i].name);
        // The name comes from the language and not from the sprite, which is why the flag called
        // "russian" gives a child called "Russian".
        EXPECT_EQ(child->Name(), expected[i].name);
        EXPECT_EQ(child->GetComponent<LangToggle>()->lang, expected[i].lang);
        auto* toggle = child->GetComponent<Engine::Toggle>();
        EXPECT_EQ(static_cast<Engine::Image*>(toggle->targetGraphic())->GetSprite(), expected[i].flag);
        EXPECT_EQ(toggle->group(), group);
        EXPECT_TRUE(child->ActiveSelf());
        // Only the toggle of the current language wakes switched on. If the Russian one did as
        // well, it could change the language just by being spawned.
        EXPECT_EQ(toggle->isOn(), expected[i].lang == Language::English);
    }
    list->Child(0)->GetComponent<Engine::Toggle>()->SetIsOn(true);
    EXPECT_EQ(Languages::GetLanguage(), Language::Russian);
}

}  // namespace
