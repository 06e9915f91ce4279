/*
 * Checks that a component shows or hides its list of lamps by the global quality, first from what
 * is stored before it starts and then from changes made while it runs. A test boots a progress
 * document, builds the lamps over it and compares a string with one character per lamp. Boot has
 * to come before Build, since the lamps take their first state from the stored document.
 */
#include "game/settings/ApplyLightSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/common/playerprogress/GraphicSettingsSE.h"
#include "game/settings/GraphicSettingsFixture.h"

namespace {

using Engine::GameObject;
using Game::Scripts::Settings::ApplyLightSettings;
using SettingsTests::Change;
using SettingsTests::SettingEnum;

// Two lamps shown at qualities 1 and 2.
class ApplyLightSettingsTest : public SettingsTests::GraphicSettingsTest {
protected:
    // The step comes last, so the allowed values and the lamps are in place when the frame's
    // start-up work runs.
    void Build() {
        apply = GameObject::Create("Lights")->AddComponent<ApplyLightSettings>();
        apply->_settingValuesToEnableLights = {1, 2};
        for (const char* name : {"LampA", "LampB"}) apply->_lights.emplace_back(GameObject::Create(name));
        Runner().Step();
    }
    // Gives 'o' for an active lamp and '.' for an inactive one in list order, so two lit lamps
    // read "oo".
    std::string Lamps() const {
        std::string out;
        for (const auto& lamp : apply->_lights) out += lamp->ActiveSelf() ? 'o' : '.';
        return out;
    }

    ApplyLightSettings* apply = nullptr;
};

TEST_F(ApplyLightSettingsTest, TheStoredGlobalQualityShowsOrHidesTheLampsAtStart) {
    struct Case {
        std::vector<Change> stored;
        const char* lamps;
    };
    const Case cases[] = {
        {{}, "oo"},  // nothing stored: left as authored
        {{{SettingEnum::GlobalQuality, 0}}, ".."},
        {{{SettingEnum::GlobalQuality, 2}}, "oo"},
        {{{SettingEnum::ShaderQuality, 0}}, "oo"},
    };
    for (const Case& c : cases) {
        ResetEngine();
        Boot(c.stored);
        Build();
        EXPECT_EQ(Lamps(), c.lamps) << c.stored.size();
    }
}

TEST_F(ApplyLightSettingsTest, GlobalQualityChangesRefreshTheLampsWhileEnabled) {
    Boot();
    Build();
    Settings().SetSetting(SettingEnum::GlobalQuality, 0);
    EXPECT_EQ(Lamps(), "..");
    // 1 is among the enabling values, so the lamps would come on here if the component ignored
    // which key changed.
    Settings().SetSetting(SettingEnum::ShaderQuality, 1);
    EXPECT_EQ(Lamps(), "..");
    Settings().SetSetting(SettingEnum::GlobalQuality, 1);
    EXPECT_EQ(Lamps(), "oo");
    apply->SetEnabled(false);
    Settings().SetSetting(SettingEnum::GlobalQuality, 0);
    EXPECT_EQ(Lamps(), "oo");
    apply->SetEnabled(true);
    // The stored value is already 0 from the change made while disabled, so the lamps are checked
    // only after both enabling and setting 0 again.
    Settings().SetSetting(SettingEnum::GlobalQuality, 0);
    EXPECT_EQ(Lamps(), "..");
}

}  // namespace
