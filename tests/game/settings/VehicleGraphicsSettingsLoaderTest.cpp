/*
 * Checks that a bike's reflection probe and shadow objects follow the player's graphics settings:
 * when the component is enabled, on later changes, and with parts of the bike absent. The tests
 * boot a document, build the bike over it and compare a short string that shows the probe and the
 * shadows. Boot comes before BuildBike, because the stored values are applied as the bike is
 * built.
 */
#include "game/settings/VehicleGraphicsSettingsLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/ReflectionProbe.h"
#include "game/common/playerprogress/GraphicSettingsSE.h"
#include "game/settings/GraphicSettingsFixture.h"

namespace {

using Engine::GameObject;
using Game::Scripts::Settings::VehicleGraphicsSettingsLoader;
using SettingsTests::Change;
using SettingsTests::SettingEnum;

// A bike with a reflection probe and two shadow objects, all active as built.
class VehicleGraphicsSettingsLoaderTest : public SettingsTests::GraphicSettingsTest {
protected:
    // The probe and shadows are assigned before the scope closes. No frame is stepped afterwards,
    // so tests that read the state at once rely on the settings being applied by the time this
    // returns.
    void BuildBike(bool withProbe = true) {
        Engine::Application::BuildScope scope;
        bike = GameObject::Create("Bike");
        loader = bike->AddComponent<VehicleGraphicsSettingsLoader>();
        if (withProbe) {
            probe = Child("Probe");
            loader->m_realtimeProbe = probe->AddComponent<Engine::ReflectionProbe>();
        }
        for (const char* name : {"ShadowFront", "ShadowRear"}) loader->m_shadows.emplace_back(Child(name));
    }
    // Needs the bike to exist, as the new object is parented to it.
    GameObject* Child(const char* name) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(bike->transform());
        return go;
    }
    // 'p' when the probe is on, then one 's' or '.' per shadow object.
    std::string State() const {
        // A bike built without a probe also reads '-'.
        std::string out = probe && probe->ActiveSelf() ? "p" : "-";
        for (const auto& shadow : loader->m_shadows) out += shadow->ActiveSelf() ? 's' : '.';
        return out;
    }

    // Filled by BuildBike; after ResetEngine they must not be used until the next bike is built.
    GameObject* bike = nullptr;
    GameObject* probe = nullptr;
    VehicleGraphicsSettingsLoader* loader = nullptr;
};

TEST_F(VehicleGraphicsSettingsLoaderTest, EnablingAppliesTheStoredValuesOrTheDefaults) {
    struct Case {
        std::vector<Change> stored;
        const char* state;
    };
    // A reflections value other than 0 turns the probe on, as 1 and 3 show. Shadow mode 1 keeps
    // the bike's shadow objects, while 0 and 2 hide them.
    const Case cases[] = {
        {{}, "-ss"},  // reflections off and the bike's own shadows by default
        {{{SettingEnum::PlayerRealtimeReflections, 1}, {SettingEnum::PlayerShadowMode, 2}}, "p.."},
        {{{SettingEnum::PlayerRealtimeReflections, 0}, {SettingEnum::PlayerShadowMode, 0}}, "-.."},
        {{{SettingEnum::PlayerRealtimeReflections, 3}, {SettingEnum::PlayerShadowMode, 1}}, "pss"},
    };
    for (const Case& c : cases) {
        ResetEngine();
        Boot(c.stored);
        BuildBike();
        EXPECT_EQ(State(), c.state) << c.state;
    }
}

TEST_F(VehicleGraphicsSettingsLoaderTest, ChangesSwitchTheProbeAndShadowsOnlyWhileEnabled) {
    Boot();
    BuildBike();
    Settings().SetSetting(SettingEnum::PlayerRealtimeReflections, 1);
    EXPECT_EQ(State(), "pss");
    Settings().SetSetting(SettingEnum::PlayerShadowMode, 2);
    EXPECT_EQ(State(), "p..");
    // A key the bike does not depend on must leave both parts as they are.
    Settings().SetSetting(SettingEnum::GlobalQuality, 0);
    EXPECT_EQ(State(), "p..");

    // The stored reflections value drops to 0 while the component is off, yet the probe stays on
    // until it is enabled again.
    loader->SetEnabled(false);
    Settings().SetSetting(SettingEnum::PlayerRealtimeReflections, 0);
    EXPECT_EQ(State(), "p..");
    // Enabling again catches up with what changed meanwhile.
    loader->SetEnabled(true);
    // The probe goes off for the stored 0, and the shadows stay hidden because mode 2 is still
    // stored.
    EXPECT_EQ(State(), "-..");
    Settings().SetSetting(SettingEnum::PlayerShadowMode, 1);
    EXPECT_EQ(State(), "-ss");
}

TEST_F(VehicleGraphicsSettingsLoaderTest, ABikeWithoutAProbeOrWithADestroyedShadowStillSwitchesTheRest) {
    Boot();
    BuildBike(false);
    // The entry stays in the list and now refers to a destroyed object, so the loader has to step
    // over it to reach the second shadow.
    GameObject::DestroyImmediate(loader->m_shadows[0].Get());
    // Reaches a loader whose probe was not assigned, which must not keep the next change from
    // being applied.
    Settings().SetSetting(SettingEnum::PlayerRealtimeReflections, 1);
    Settings().SetSetting(SettingEnum::PlayerShadowMode, 0);
    EXPECT_FALSE(loader->m_shadows[1]->ActiveSelf());
}

}  // namespace
