/*
 * Checks how a component carries stored graphics settings into engine state: quality level, shader
 * keywords, shadows, texture limit and frame rate. Most tests boot a game context with some stored
 * values, call Start to add the component and run one frame, then change settings and read the
 * engine back. The order matters: device memory and refresh rate are set before Start, and where
 * RecordChanges stands relative to Start decides which writes are seen and in what order. Other
 * tests cover the memory thresholds, disabling the component and starting it with no context.
 */
#include "game/settings/ApplyGlobalSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/SystemInfo.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/Shader.h"
#include "game/common/playerprogress/GraphicSettingsSE.h"
#include "game/settings/GraphicSettingsFixture.h"
#include "game/settings/VehicleGraphicsSettingsLoader.h"
#include "quilo/framerate/AdaptiveFramerate.h"

namespace {

using Engine::QualitySettings;
using Engine::Shader;
using Engine::ShadowQuality;
using Engine::ShadowResolution;
using Game::Scripts::Settings::ApplyGlobalSettings;
using Game::Scripts::Settings::SettingRecord;
using Game::Scripts::Settings::VehicleGraphicsSettingsLoader;
using SettingsTests::Change;
using SettingsTests::SettingEnum;

// Boot is left to each test, because the stored values it receives decide between a first and a
// later run.
class ApplyGlobalSettingsTest : public SettingsTests::GraphicSettingsTest {
protected:
    ApplyGlobalSettings* Start(std::vector<SettingRecord> defaults = {}) {
        auto* apply = Engine::GameObject::Create("GraphicsSettings")->AddComponent<ApplyGlobalSettings>();
        // Assigned before the frame below, in which the component starts and reads its defaults.
        apply->m_defaultSettings = std::move(defaults);
        Runner().Step();
        return apply;
    }
    // The quality keywords enabled, in low-medium-high order.
    static std::vector<std::string> QualityKeywords() {
        std::vector<std::string> on;
        for (const char* k : {"QUALITY_LOW", "QUALITY_MEDIUM", "QUALITY_HIGH"})
            if (Shader::IsKeywordEnabled(k)) on.emplace_back(k);
        // Returning the whole list lets a test catch two keywords enabled at once, not just a
        // missing one.
        return on;
    }
};

TEST_F(ApplyGlobalSettingsTest, DeviceMemoryChoosesTheQualityAndABoundGoesToTheRowAbove) {
    struct Case {
        int32_t megabytes;
        int32_t quality;
    };
    // The steps lie at 4500 and 8500, and a bound belongs to the higher quality: 4499 gives 0 and
    // 4500 gives 1. Zero and negative sizes fall to the lowest quality, and the largest int32_t to
    // the highest.
    const Case cases[] = {{3072, 0},  {6144, 1},  {12288, 2}, {4499, 0}, {4500, 1}, {4501, 1},
                          {8499, 1},  {8500, 2},  {1, 0},     {0, 0},    {-1, 0},   {std::numeric_limits<int32_t>::max(), 2}};
    for (const Case& c : cases) EXPECT_EQ(ApplyGlobalSettings::QualityForMemory(c.megabytes), c.quality) << c.megabytes;
}

TEST_F(ApplyGlobalSettingsTest, FirstRunWritesEachDefaultOnceWithTheGlobalQualityOfTheDeviceAndAppliesIt) {
    struct Case {
        int32_t megabytes;
        int32_t quality;
    };
    for (const Case& c : {Case{3 * 1024, 0}, Case{6 * 1024, 1}, Case{12 * 1024, 2}}) {
        SCOPED_TRACE(c.megabytes);
        // Each device size needs a first run of its own, so the engine is reset and the recorded
        // changes are emptied on each pass.
        ResetEngine();
        changes.clear();
        Engine::SystemInfo::SetSystemMemorySize(c.megabytes);
        Boot();
        std::vector<int32_t> levels;
        QualitySettings::activeQualityLevelChanged() += [&](int32_t, int32_t to) { levels.push_back(to); };
        // Has to come before Start, since the defaults are written during the frame that Start
        // runs.
        RecordChanges();
        Start({{SettingEnum::GlobalQuality, 1}, {SettingEnum::ShaderQuality, 2}, {SettingEnum::ShowFramerate, 1}});

        EXPECT_EQ(changes, (std::vector<Change>{{SettingEnum::GlobalQuality, c.quality},
                                                {SettingEnum::ShaderQuality, 2},
                                                {SettingEnum::ShowFramerate, 1}}));
        EXPECT_EQ(Settings().GetSetting(SettingEnum::GlobalQuality), c.quality);
        // Quality 1 is applied before the first-run value replaces it.
        std::vector<int32_t> expected{1};
        // With 3 GB the levels are 1 then 0, with 12 GB 1 then 2. With 6 GB the device value is 1
        // as well, so no second level change is raised.
        if (c.quality != 1) expected.push_back(c.quality);
        EXPECT_EQ(levels, expected);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality);
        // The shader default of 2 is kept for every memory size; only the global quality is
        // replaced by the device's value.
        EXPECT_EQ(QualityKeywords(), (std::vector<std::string>{"QUALITY_HIGH"}));
    }
}

TEST_F(ApplyGlobalSettingsTest, ALaterRunAppliesTheStoredValuesAndWritesNoDefaults) {
    Engine::SystemInfo::SetSystemMemorySize(12 * 1024);
    // A rate of 60000/1001 is about 59.94 Hz, and the target of 60 expected below shows that it is
    // rounded, not cut to 59.
    Engine::Platform::SetScreenRefreshRate({60000, 1001});
    Engine::Application::SetTargetFrameRate(30);
    Boot({{SettingEnum::GlobalQuality, 0},
          {SettingEnum::ShaderQuality, 1},
          {SettingEnum::ShadowQuality, 3},
          {SettingEnum::TextureQuality, 2},
          {SettingEnum::AdaptiveFramerate, 0},
          {SettingEnum::PlayerShadowMode, 2}});
    RecordChanges();
    // These defaults differ from the stored values, and 12 GB would choose quality 2, so the
    // stored 0 and 1 prove that neither source is used on a later run.
    Start({{SettingEnum::GlobalQuality, 2}, {SettingEnum::ShaderQuality, 0}});

    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualityKeywords(), (std::vector<std::string>{"QUALITY_MEDIUM"}));
    EXPECT_EQ(QualitySettings::GetShadowResolution(), ShadowResolution::VeryHigh);
    EXPECT_EQ(QualitySettings::GlobalTextureMipmapLimit(), 2);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    // The shadow mode waits for a change.
    EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::Disable);
}

TEST_F(ApplyGlobalSettingsTest, ShaderQualityKeepsExactlyOneQualityKeywordAndIgnoresOtherValues) {
    Shader::EnableKeyword("QUALITY_LOW");
    Shader::EnableKeyword("QUALITY_HIGH");  // left on by something else
    Shader::EnableKeyword("FOG");
    Boot({{SettingEnum::ShaderQuality, 2}});
    Start();
    EXPECT_EQ(QualityKeywords(), (std::vector<std::string>{"QUALITY_HIGH"}));

    struct Case {
        int32_t value;
        const char* keyword;
    };
    // The order matters, as each case starts from the keyword left by the one before: 3 and -1
    // keep QUALITY_MEDIUM only because 1 was applied earlier.
    const Case cases[] = {{0, "QUALITY_LOW"}, {1, "QUALITY_MEDIUM"},  {1, "QUALITY_MEDIUM"}, {3, "QUALITY_MEDIUM"},
                          {-1, "QUALITY_MEDIUM"}, {2, "QUALITY_HIGH"}, {0, "QUALITY_LOW"}};
    for (const Case& c : cases) {
        Settings().SetSetting(SettingEnum::ShaderQuality, c.value);
        EXPECT_EQ(QualityKeywords(), (std::vector<std::string>{c.keyword})) << c.value;
    }
    EXPECT_EQ(Settings().GetSetting(SettingEnum::ShaderQuality), 0);
    // Only the quality keywords are exchanged; an unrelated one stays on.
    EXPECT_TRUE(Shader::IsKeywordEnabled("FOG"));
}

TEST_F(ApplyGlobalSettingsTest, KeysWithoutTheirOwnRuleAreClampedToZeroToTwoAndRaisedAgain) {
    Boot();
    Start();
    // Called after Start, so the recorder listens behind the component. On a set of 5 the
    // component hears it first and stores 2, which raises a nested change; the recorder therefore
    // gets 2 before the original 5, although 2 is what stays stored.
    RecordChanges();
    struct Case {
        SettingEnum key;
        int32_t set;
        int32_t stored;
        std::vector<Change> raised;  // as a listener after the component sees them
    };
    const Case cases[] = {
        {SettingEnum::ShowFramerate, 5, 2, {{SettingEnum::ShowFramerate, 2}, {SettingEnum::ShowFramerate, 5}}},
        {SettingEnum::ShowFramerate, 3, 2, {{SettingEnum::ShowFramerate, 2}, {SettingEnum::ShowFramerate, 3}}},
        {SettingEnum::ReduceTrafficLights, -1, 0,
         {{SettingEnum::ReduceTrafficLights, 0}, {SettingEnum::ReduceTrafficLights, -1}}},
        {SettingEnum::Bloom, 2, 2, {{SettingEnum::Bloom, 2}}},
        {SettingEnum::PlayerRealtimeReflections, 0, 0, {{SettingEnum::PlayerRealtimeReflections, 0}}},
        // Keys applied to the engine keep what was set.
        {SettingEnum::ShaderQuality, 5, 5, {{SettingEnum::ShaderQuality, 5}}},
        {SettingEnum::TextureQuality, 4, 4, {{SettingEnum::TextureQuality, 4}}},
    };
    for (const Case& c : cases) {
        // Folds key and value into one number for the failure message: a key numbered 7 with a set
        // value of 5 reads 705.
        SCOPED_TRACE(static_cast<int32_t>(c.key) * 100 + c.set);
        changes.clear();
        Settings().SetSetting(c.key, c.set);
        EXPECT_EQ(Settings().GetSetting(c.key), c.stored);
        EXPECT_EQ(changes, c.raised);
    }
}

TEST_F(ApplyGlobalSettingsTest, PlayerShadowModeSwitchesTheEngineShadowsAgainstTheBikesOwnShadows) {
    Boot();
    Start();
    Engine::GameObject* shadow = nullptr;
    {
        // Bike, shadow and the loader's list are put together inside one scope, so the loader has
        // its shadow object by the time the scope closes.
        Engine::Application::BuildScope scope;
        auto* bike = Engine::GameObject::Create("Bike");
        shadow = Engine::GameObject::Create("Shadow");
        shadow->transform()->SetParent(bike->transform());
        bike->AddComponent<VehicleGraphicsSettingsLoader>()->m_shadows.emplace_back(shadow);
    }
    struct Case {
        int32_t mode;
        ShadowQuality engine;
        bool bikeShadow;
    };
    // Engine shadows and the bike's own shadow object are never on together: mode 2 uses the
    // first, mode 1 the second, mode 0 neither. Repeating mode 2 checks the way back from 0.
    for (const Case& c : {Case{2, ShadowQuality::All, false}, Case{1, ShadowQuality::Disable, true},
                          Case{0, ShadowQuality::Disable, false}, Case{2, ShadowQuality::All, false}}) {
        Settings().SetSetting(SettingEnum::PlayerShadowMode, c.mode);
        EXPECT_EQ(QualitySettings::Shadows(), c.engine) << c.mode;
        EXPECT_EQ(shadow->ActiveSelf(), c.bikeShadow) << c.mode;
    }
}

TEST_F(ApplyGlobalSettingsTest, AdaptiveFramerateSwitchesTheGovernorOrFixesTheTargetToTheRefreshRate) {
    Engine::Platform::SetScreenRefreshRate({90, 1});
    Boot({{SettingEnum::AdaptiveFramerate, 1}});
    auto* governor = Engine::GameObject::Create("Framerate")->AddComponent<Quilo::AdaptiveFramerate>();
    Start();
    EXPECT_TRUE(governor->Enabled());
    struct Case {
        int32_t value;
        bool governs;
        int32_t target;  // set to 30 before each change
    };
    // Any value above zero turns the governor on and leaves the target alone, so 30 remains. Zero
    // or less turns it off and fixes the target to the 90 Hz refresh rate.
    for (const Case& c : {Case{0, false, 90}, Case{1, true, 30}, Case{-3, false, 90}, Case{4, true, 30}}) {
        // Resetting the target each time keeps a 90 from the previous case from passing as the
        // result of this one.
        Engine::Application::SetTargetFrameRate(30);
        Settings().SetSetting(SettingEnum::AdaptiveFramerate, c.value);
        EXPECT_EQ(governor->Enabled(), c.governs) << c.value;
        EXPECT_EQ(Engine::Application::TargetFrameRate(), c.target) << c.value;
    }
}

TEST_F(ApplyGlobalSettingsTest, ChangesApplyUntilDisabledAndEnablingAgainDoesNotListenAgain) {
    Boot();
    auto* apply = Start();
    Settings().SetSetting(SettingEnum::GlobalQuality, 2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    apply->SetEnabled(false);
    Settings().SetSetting(SettingEnum::GlobalQuality, 0);
    apply->SetEnabled(true);
    // The component is enabled again but no longer listens, so the level stays at the 2 applied
    // before it was disabled.
    Settings().SetSetting(SettingEnum::GlobalQuality, 0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    // This test adds no listener of its own, so a count of zero shows that disabling removed the
    // component's.
    EXPECT_EQ(Settings().OnSettingsChanged.Count(), 0u);
}

TEST_F(ApplyGlobalSettingsTest, WithoutAGameContextNothingIsAppliedAndTheMistakeIsLogged) {
    // Boot is skipped on purpose, so the component finds no context when it starts.
    Start({{SettingEnum::GlobalQuality, 1}});
    // The level that was in place before Start; the default of 1 was not applied.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_EQ(Log().Count(Engine::LogLevel::Error), 1u);
}

}  // namespace
