/*
 * Checks which lamps a light control switches on around the player's bike, which of them casts
 * shadows, and how a tunnel turns the sun off for that bike. The lamp tests boot the systems with
 * a stored quality, place lamps and then create the control over them. After that they move the
 * bike or change a setting, step a frame and read the lamps back as a string with one character
 * each.
 */
#include "game/levels/LightControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Prefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/levels/LevelController.h"
#include "game/levels/TunnelLightDisabler.h"
#include "game/netcode/NetworkView.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "support/EngineFixture.h"

using Engine::GameObject;
using Engine::Light;
using Engine::LightShadows;
using Engine::Vector3;
using Game::Scripts::Common::GameContext;
using Game::Scripts::Common::PlayerProgress::PlayerProgressSE;
using Game::Scripts::Common::PlayerProgress::PlayerProgressService;
using Game::Scripts::Levels::LevelController;
using Game::Scripts::Levels::LightControl;
using Game::Scripts::Levels::TunnelLightDisabler;
using Game::Scripts::Settings::SettingEnum;
using Game::Scripts::Vehicles::PlayerController;
using Game::Scripts::Vehicles::SplinePlayerMotorcycle;
using Game::Scripts::Vehicles::VehicleConfigBase;

namespace {

// The boot objects, a level whose player rides a floating bike at the origin facing +Z.
class LevelLightsTest : public TestSupport::EngineTest {
protected:
    void Boot(int quality) {
        PlayerProgressSE stored;
        if (quality >= 0) stored.GraphicSettings.SetSetting(SettingEnum::GlobalQuality, quality);
        // Stored before the service exists, so that it starts with this quality. A negative
        // quality leaves the setting as a new document has it.
        Engine::Prefs::SetString(PlayerProgressService::PREFS_KEY, Engine::JsonFields::ToJson(stored));
        Engine::Application::BuildScope scope;
        auto* systems = GameObject::Create("Systems");
        auto* context = systems->AddComponent<GameContext>();
        service = systems->AddComponent<PlayerProgressService>();
        context->m_playerProgressService = service;

        auto* go = GameObject::Create("Bike");
        body = go->AddComponent<Engine::Rigidbody>();
        body->SetUseGravity(false);
        go->AddComponent<Engine::BoxCollider>();
        go->AddComponent<Game::Scripts::Netcode::NetworkView>();
        bike = go->AddComponent<SplinePlayerMotorcycle>();
        bike->m_config = &config;
        bike->m_rigidbody = body;
        controller = GameObject::Create("Player")->AddComponent<PlayerController>();
        controller->m_vehicle.SetTypedObject(bike);
        controller->SetEnabled(false);  // holds the bike; the test places it
        level = GameObject::Create("Level")->AddComponent<LevelController>();
        level->m_playerController = controller;
        // This level has no spawner, so the bike is entered by hand as its player.
        level->AddPlayer(bike);
    }
    Light* AddLight(const Vector3& at, LightShadows shadows = LightShadows::Soft) {
        auto* light = GameObject::Create("Lamp")->AddComponent<Light>();
        light->transform()->SetPosition(at);
        light->SetShadows(shadows);
        lights.push_back(light);
        return light;
    }
    LightControl* Control() {
        auto* control = GameObject::Create("Lights")->AddComponent<LightControl>();
        // Takes the lamps added so far, so AddLight has to come first. The control reorders its
        // own list, while the fixture's list keeps the creation order that States reads.
        for (Light* light : lights) control->_lights.emplace_back(light);
        return control;
    }
    // Per light in creation order: '.' off, 'o' on, 's' on with its shadows.
    std::string States() const {
        std::string out;
        for (const Light* light : lights)
            out += !light->Enabled() ? '.' : light->Shadows() != LightShadows::None ? 's' : 'o';
        return out;
    }

    VehicleConfigBase config;
    PlayerProgressService* service = nullptr;
    Engine::Rigidbody* body = nullptr;
    SplinePlayerMotorcycle* bike = nullptr;
    PlayerController* controller = nullptr;
    LevelController* level = nullptr;
    std::vector<Light*> lights;
};

}  // namespace

TEST_F(LevelLightsTest, QualityOneEnablesTheNearestThreeAheadAndOnlyTheNearestCastsShadows) {
    Boot(1);
    // Created from far to near, so the last three places of the string are z = 3, 2 and 1. The
    // nearest is Hard and the others Soft, which shows that a lamp keeps its own kind of shadow.
    for (int z = 10; z >= 1; --z)
        AddLight({0, 0, static_cast<float>(z)}, z == 1 ? LightShadows::Hard : LightShadows::Soft);
    Control();
    Runner().Step();
    EXPECT_EQ(States(), ".......oos");
    EXPECT_EQ(lights.back()->Shadows(), LightShadows::Hard);
    // From 7.9 the nearest lamps are 8 at 0.1, 7 at 0.9 and 9 at 1.1. Lamp 7 is behind the bike
    // but close enough to count.
    bike->transform()->SetPosition({0, 0, 7.9f});
    Runner().Step();
    EXPECT_EQ(States(), ".oso......");
}

TEST_F(LevelLightsTest, ANearLightBehindIsOnAndAFarOneOrOneAsideIsOff) {
    Boot(1);
    AddLight({0, 0, -2});
    AddLight({0, 0, -10});
    AddLight({10, 0, 1});  // ahead by 1, aside by 10: outside the cone
    // Ahead by 10 and aside by 2 is about 11 degrees off the heading, inside the cone. Two lamps
    // are on although quality 1 allows three, so the count is an upper limit.
    AddLight({2, 0, 10});
    Control();
    Runner().Step();
    EXPECT_EQ(States(), "s..o");
}

TEST_F(LevelLightsTest, OnlyALightWithinThreeUnitsCastsShadows) {
    Boot(1);
    AddLight({0, 0, 5});
    AddLight({0, 0, 3.5f});
    Control();
    struct Case { float bikeZ; const char* states; };
    // The lamp at 3.5 decides: from 0.5 it is exactly 3 away and casts, from 0.4 it is 3.1 away
    // and does not. From 2.5 both lamps are within 3, at 1 and 2.5, and still just one casts.
    for (Case c : {Case{0.0f, "oo"}, Case{-1.5f, "oo"}, Case{0.5f, "os"}, Case{0.4f, "oo"}, Case{2.5f, "os"}}) {
        SCOPED_TRACE(c.bikeZ);
        bike->transform()->SetPosition({0, 0, c.bikeZ});
        Runner().Step();
        EXPECT_EQ(States(), c.states);
    }
}

TEST_F(LevelLightsTest, TheQualitySettingChangesTheCountFromTheNextFrame) {
    Boot(0);
    for (int z = 1; z <= 10; ++z) AddLight({0, 0, static_cast<float>(z)});
    Control()->_activeLightsCount = 5;
    struct Case { SettingEnum setting; int value; const char* states; };
    // Quality 0 lights five lamps, 2 seven and 1 three. The last two cases must leave three:
    // neither another setting nor the quality value 7 changes the count.
    for (Case c : {Case{SettingEnum::GlobalQuality, 0, "soooo....."}, Case{SettingEnum::GlobalQuality, 2, "soooooo..."},
                   Case{SettingEnum::GlobalQuality, 1, "soo......."}, Case{SettingEnum::ShowFramerate, 2, "soo......."},
                   Case{SettingEnum::GlobalQuality, 7, "soo......."}}) {
        SCOPED_TRACE(c.value);
        service->Progress()->GraphicSettings.SetSetting(c.setting, c.value);
        Runner().Step();
        EXPECT_EQ(States(), c.states);
    }
}

TEST_F(LevelLightsTest, LightsAtTheSameDistanceKeepTheirListOrder) {
    Boot(1);
    AddLight({0, 0, 1});
    AddLight({1, 0, 4});
    AddLight({-1, 0, 4});
    AddLight({0, 0, 2});
    LightControl* control = Control();
    // Both lamps of the pair are about 4.12 away and compete for the third place. Repeated frames
    // show that sorting again does not make them swap.
    for (int frame = 0; frame < 3; ++frame) {
        Runner().Step();
        EXPECT_EQ(States(), "so.o");
    }
    // The swap hands the third place to the other lamp, so the order in the control's list settles
    // a tie.
    std::swap(control->_lights[2], control->_lights[3]);  // sorted: 1, 2, then the pair at 4
    Runner().Step();
    EXPECT_EQ(States(), "s.oo");
}

TEST_F(LevelLightsTest, OnlyThePlayersBikeInTheTunnelSwitchesTheSunOff) {
    Boot(1);
    auto* sun = GameObject::Create("Directional Light")->AddComponent<Light>();
    sun->SetType(Engine::LightType::Directional);
    sun->SetIntensity(1.2f);
    // The scope ends with the lambda, so the component has its light before it starts. The sun is
    // already at 1.2 by then, the value that the exit must bring back.
    auto* tunnel = [&] {
        Engine::Application::BuildScope scope;
        auto* disabler = GameObject::Create("Tunnel")->AddComponent<TunnelLightDisabler>();
        disabler->_directionalLight = sun;
        return disabler;
    }();
    auto* car = GameObject::Create("Traffic car");
    car->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
    auto* carCollider = car->AddComponent<Engine::BoxCollider>();
    auto* bikeCollider = bike->gameObject()->GetComponent<Engine::BoxCollider>();

    tunnel->OnTriggerEnter(carCollider);
    EXPECT_FLOAT_EQ(sun->Intensity(), 1.2f);
    tunnel->OnTriggerEnter(bikeCollider);
    EXPECT_EQ(sun->Intensity(), 0.0f);
    // A car that leaves while the bike is inside must not bring the sun back.
    tunnel->OnTriggerExit(carCollider);
    EXPECT_EQ(sun->Intensity(), 0.0f);
    tunnel->OnTriggerExit(bikeCollider);
    EXPECT_FLOAT_EQ(sun->Intensity(), 1.2f);
    Engine::Object::DestroyImmediate(level->gameObject());
    tunnel->OnTriggerEnter(bikeCollider);  // no level: nothing to compare with
    EXPECT_FLOAT_EQ(sun->Intensity(), 1.2f);
}
