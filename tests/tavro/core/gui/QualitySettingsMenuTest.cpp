/*
 * Opens the quality menu on a test canvas, taps its two buttons and compares what it displays with
 * what is saved and what the engine uses. Those three move at different times: display and saved
 * value follow each tap, while the engine's level changes when the menu is made and when it
 * closes. The engine's level count sets the range, so saved values outside it and a list with one
 * entry are tested too.
 */
#include "tavro/core/gui/QualitySettingsMenu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/QualitySettings.h"
#include "engine/io/Prefs.h"
#include "engine/ui/EventTestSupport.h"

namespace {

using Engine::Prefs;
using Engine::QualitySettings;
using Tavro::QualitySettingsMenu;

class QualitySettingsMenuTest : public UiTest::EventFixture {
protected:
    // The menu with its bar and name, "-" at (0, 200) and "+" at (200, 200), 100 x 100 each.
    QualitySettingsMenu* MakeMenu() {
        // Lives until the function returns, so the menu, its fields and both buttons are all put
        // together inside the scope.
        Engine::Application::BuildScope scope;
        Engine::RectTransform* canvas = MakeCanvas("Canvas");
        Engine::RectTransform* root = Box("Quality", canvas, {0, 0, 600, 100});
        auto* menu = root->gameObject()->AddComponent<QualitySettingsMenu>();
        auto* name = Box("Name", root, {0, 0, 300, 50})->gameObject()->AddComponent<Engine::Text>();
        name->SetRaycastTarget(false);
        menu->levelName = name;
        menu->fillProgress = Box("Fill", root, {0, 50, 600, 50});
        menu->decreaseLevel = ClickBox("Minus", canvas, 0);
        menu->increaseLevel = ClickBox("Plus", canvas, 200);
        return menu;
    }
    Tavro::PointerClickHandler* ClickBox(const std::string& name, Engine::RectTransform* canvas, float x) {
        return ImageBox(name, canvas, {x, 200, 100, 100})->gameObject()->AddComponent<Tavro::PointerClickHandler>();
    }
    // The middle of the "-" box, which spans 0 to 100 across and 200 to 300 down; the "+" box
    // starts at 200, so its middle is (250, 250).
    void TapMinus() { Tap({50, 250}); }
    void TapPlus() { Tap({250, 250}); }

    // Compares the chosen level, the bar, the name and the saved value in one go. The bar's length
    // is its right anchor, a share of the parent's width, and its upper anchor must stay at 1.
    static void ExpectShows(QualitySettingsMenu* menu, int level, float fill, const std::string& name,
                            const std::string& context) {
        EXPECT_EQ(menu->targetLevel(), level) << context;
        EXPECT_FLOAT_EQ(menu->fillProgress->AnchorMax().x, fill) << context;
        EXPECT_FLOAT_EQ(menu->fillProgress->AnchorMax().y, 1.0f) << context;
        EXPECT_EQ(menu->levelName->GetText(), name) << context;
        // The default of -1 is no valid level, so this fails if the menu never wrote the key, even
        // straight after opening.
        EXPECT_EQ(Prefs::GetInt(QualitySettingsMenu::kLevelKey, -1), level) << context;
    }
};

TEST_F(QualitySettingsMenuTest, StepsStayWithinTheLevelsAndTheEngineTakesTheChoiceWhenTheMenuCloses) {
    QualitySettings::SetQualityLevel(5);
    QualitySettingsMenu* menu = MakeMenu();
    ExpectShows(menu, 5, 1.0f, "Ultra", "opened");
    // Counted after opening, so just the saves caused by the taps would show in the later
    // comparison.
    const int saves = Prefs::SaveCount();
    struct Step {
        bool plus;
        int level;
        float fill;
        const char* name;
    };
    // Six levels, 0 to 5, make the fill level / 5, so level 4 gives 0.8. The first + at the top
    // and the second - at 0 must change nothing.
    const Step steps[] = {
        {true, 5, 1.0f, "Ultra"}, {false, 4, 0.8f, "Very High"}, {false, 3, 0.6f, "High"},
        {false, 2, 0.4f, "Medium"}, {false, 1, 0.2f, "Low"}, {false, 0, 0.0f, "Very Low"},
        {false, 0, 0.0f, "Very Low"}, {true, 1, 0.2f, "Low"},
    };
    for (const Step& s : steps) {
        s.plus ? TapPlus() : TapMinus();
        ExpectShows(menu, s.level, s.fill, s.name, std::string(s.plus ? "+ to " : "- to ") + s.name);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    }
    EXPECT_EQ(Prefs::SaveCount(), saves);  // written, not flushed
    menu->gameObject()->SetActive(false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

TEST_F(QualitySettingsMenuTest, TheSavedLevelIsAppliedWithinTheLevelsThereAreWhenTheMenuIsMade) {
    struct Case {
        std::optional<int> saved;
        int engine;
        int applied;
        const char* name;
    };
    // A saved 9 is brought down to 5 and a saved -3 up to 0; with nothing saved the engine's own
    // level, 3, is kept.
    const Case cases[] = {
        {2, 4, 2, "Medium"}, {4, 4, 4, "Very High"}, {std::nullopt, 3, 3, "High"},
        {9, 2, 5, "Ultra"},  {-3, 4, 0, "Very Low"},
    };
    for (const Case& c : cases) {
        const std::string context = c.saved ? "saved " + std::to_string(*c.saved) : "nothing saved";
        QualitySettings::SetQualityLevel(c.engine);
        // The previous pass left its level under the key, so a case with nothing saved has to
        // delete it first.
        if (c.saved)
            Prefs::SetInt(QualitySettingsMenu::kLevelKey, *c.saved);
        else
            Prefs::DeleteKey(QualitySettingsMenu::kLevelKey);
        QualitySettingsMenu* menu = MakeMenu();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.applied) << context;
        ExpectShows(menu, c.applied, static_cast<float>(c.applied) / 5.0f, c.name, context);
        // Destroys the whole tree from the root, buttons included, so the next menu does not share
        // its place with an old one.
        Engine::Object::DestroyImmediate(menu->transform()->Root()->gameObject());
    }
}

// With one level the highest index is 0, so level / highest would be 0 / 0; the bar has to be full
// instead. The saved 3 is brought down to 0, and neither button can leave it.
TEST_F(QualitySettingsMenuTest, WithASingleLevelTheBarIsFullAndTheButtonsDoNothing) {
    QualitySettings::SetNames({"Only"});
    Prefs::SetInt(QualitySettingsMenu::kLevelKey, 3);
    QualitySettingsMenu* menu = MakeMenu();
    ExpectShows(menu, 0, 1.0f, "Only", "opened");
    TapPlus();
    ExpectShows(menu, 0, 1.0f, "Only", "+");
    TapMinus();
    ExpectShows(menu, 0, 1.0f, "Only", "-");
    menu->gameObject()->SetActive(false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

}  // namespace
