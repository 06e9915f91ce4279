/*
 * Boots the graphics settings, then instantiates each bike template and checks that its loader
 * applies them to a reflection probe and a shadow object belonging to that same bike. The shadow
 * mode is then changed on the live bike to show that it reacts without being rebuilt.
 */
#include <gtest/gtest.h>

#include "content/templates/MotorcycleTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/ReflectionProbe.h"
#include "game/common/playerprogress/GraphicSettingsSE.h"
#include "game/settings/GraphicSettingsFixture.h"
#include "game/settings/VehicleGraphicsSettingsLoader.h"

namespace {

using Game::Scripts::Settings::VehicleGraphicsSettingsLoader;
using SettingsTests::SettingEnum;

using MotorcycleGraphicsSettingsTest = SettingsTests::GraphicSettingsTest;

TEST_F(MotorcycleGraphicsSettingsTest, EveryBikeSwitchesItsOwnProbeAndShadowBySettings) {
    Boot({{SettingEnum::PlayerRealtimeReflections, 1}, {SettingEnum::PlayerShadowMode, 2}});
    for (const char* name : Content::MotorcycleNames()) {
        SCOPED_TRACE(name);
        auto* bike = Engine::Resources::Instantiate(name);
        ASSERT_NE(bike, nullptr);
        auto* loader = bike->GetComponent<VehicleGraphicsSettingsLoader>();
        ASSERT_NE(loader, nullptr);
        ASSERT_NE(loader->m_realtimeProbe.Get(), nullptr);
        ASSERT_EQ(loader->m_shadows.size(), 1u);
        // A reference left pointing outside the instance would let one bike's settings switch
        // another object, so both targets must sit under this bike.
        EXPECT_TRUE(loader->m_realtimeProbe->transform()->IsChildOf(bike->transform()));
        EXPECT_TRUE(loader->m_shadows[0]->transform()->IsChildOf(bike->transform()));
        EXPECT_TRUE(loader->m_realtimeProbe->gameObject()->ActiveSelf());
        EXPECT_FALSE(loader->m_shadows[0]->ActiveSelf());
        Settings().SetSetting(SettingEnum::PlayerShadowMode, 1);
        EXPECT_TRUE(loader->m_shadows[0]->ActiveSelf());
        // Puts back the mode set at boot, since the next bike is expected to start with its shadow
        // object inactive.
        Settings().SetSetting(SettingEnum::PlayerShadowMode, 2);
        Engine::Object::DestroyImmediate(bike);
    }
}

}  // namespace
