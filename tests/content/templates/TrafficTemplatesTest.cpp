/*
 * Builds each car named in the level's bot list and checks its physics body, wheels, lights, sound
 * and driver against one another. The list is first matched with the names the content code
 * declares, and a bike is instantiated only to learn which layer the drivers must see. The road
 * scene fixture supplies freshly loaded assets, but no road is loaded. Lengths are gathered over
 * all cars and compared once at the end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/support/RoadSceneFixture.h"
#include "content/templates/MotorcycleTemplates.h"
#include "content/templates/TrafficTemplates.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "game/assetsmanagement/AssetsList.h"
#include "game/traffic/BotController.h"
#include "game/traffic/TrafficVehicle.h"
#include "quilo/raycasting/Casters.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "game/vehicles/Wheel.h"

namespace {

using Game::Scripts::Traffic::TrafficVehicle;
using Game::Scripts::Vehicles::VehicleLightType;

class TrafficTemplatesTest : public ContentTests::RoadSceneTest {};

// The level's bot list names every car template; each car is built whole on the "traffic" layer: a body of
// colliders on its own rigidbody, four wheels, every kind of light, its engine sound and its configuration.
TEST_F(TrafficTemplatesTest, EveryListedCarInstantiatesWithItsPartsOnTheTrafficLayer) {
    auto* list = Content::TrafficBotsList();
    ASSERT_NE(list, nullptr);
    const auto names = Content::TrafficCarNames();
    // Vectors are compared, so the order must match as well as the names.
    ASSERT_EQ(list->Assets(), std::vector<std::string>(names.begin(), names.end()));
    auto* bike = Engine::Resources::Instantiate("Bike_1");
    ASSERT_NE(bike, nullptr);
    // Collects each car's z extent, where two equal values would merge into one entry.
    std::set<float> lengths;
    for (const std::string& name : list->Assets()) {
        SCOPED_TRACE(name);
        auto* car = Engine::Resources::Instantiate(name);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(Engine::LayerMask::NameToLayer("traffic"), Content::kTrafficLayer);
        EXPECT_EQ(car->Layer(), Content::kTrafficLayer);
        auto* vehicle = car->GetComponent<TrafficVehicle>();
        ASSERT_NE(vehicle, nullptr);
        auto* body = car->GetComponent<Engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(vehicle->rigidbody(), body);
        EXPECT_FALSE(body->UseGravity());
        ASSERT_NE(vehicle->config(), nullptr);
        EXPECT_EQ(vehicle->config()->stringId(), name);
        // Force over mass gives acceleration, so a car of 1500 kg needs a basePower above 4500.
        EXPECT_GT(vehicle->config()->basePower() / body->Mass(), 3.0f);  // m/s^2 at full gas

        // Passing true includes inactive children, so a collider on a switched-off part is checked
        // as well.
        const auto colliders = car->GetComponentsInChildren<Engine::Collider>(true);
        ASSERT_FALSE(colliders.empty());
        for (auto* collider : colliders) {
            EXPECT_EQ(collider->gameObject()->Layer(), Content::kTrafficLayer);
            EXPECT_FALSE(collider->IsTrigger());
            // A collider attached to another body would not move with this car.
            EXPECT_EQ(collider->AttachedRigidbody(), body);
        }
        EXPECT_GT(vehicle->extents().x, 0.5f);
        // The z extent must exceed the x extent, so the car is longer than it is wide and faces
        // along z.
        EXPECT_GT(vehicle->extents().z, vehicle->extents().x);
        lengths.insert(vehicle->extents().z);

        ASSERT_EQ(vehicle->wheelCount(), 4);
        for (int32_t i = 0; i < 4; ++i) {
            auto* wheel = vehicle->GetWheel(i);
            ASSERT_NE(wheel, nullptr);
            // The wheels have no collider of their own and serve as visuals, so a rotation target
            // is what each one needs.
            EXPECT_EQ(wheel->collider(), nullptr);
            EXPECT_NE(wheel->m_rotationTarget, nullptr);
        }
        std::set<VehicleLightType> kinds;
        for (const auto& light : vehicle->Lights()) {
            ASSERT_NE(light.light.Get(), nullptr);
            kinds.insert(light.type);
        }
        // The set ignores repeats, so two brake lamps are fine, but each of the six kinds must
        // occur at least once.
        EXPECT_EQ(kinds, (std::set<VehicleLightType>{VehicleLightType::LeftTurn, VehicleLightType::RightTurn,
                                                     VehicleLightType::Brake, VehicleLightType::FrontClose,
                                                     VehicleLightType::FrontFar, VehicleLightType::BackTail}));
        ASSERT_NE(vehicle->m_sound, nullptr);
        ASSERT_NE(vehicle->m_sound->Clip(), nullptr);
        EXPECT_EQ(vehicle->m_sound->Clip()->Name(), "Traffic_Engine");
        EXPECT_TRUE(vehicle->m_sound->Loop());

        // The driver sees other cars ahead and beside, and the bikes ahead; its spot must be clear of other cars
        // and of the bikes' pass triggers, not of the road.
        auto* bot = car->GetComponent<Game::Scripts::Traffic::BotController>();
        ASSERT_NE(bot, nullptr);
        EXPECT_EQ(bot->vehicle(), vehicle);
        // A layer number becomes a mask bit by shifting: layer 3 gives 1 << 3 = 8. Masks are then
        // joined with | and tested with &.
        const int32_t trafficBit = 1 << Content::kTrafficLayer, bikeBit = 1 << bike->Layer();
        const int32_t passBit = 1 << Content::kPassTriggerLayer;
        // Equality rather than a bit test: one extra layer, such as the road's, would make every
        // spot on the road count as occupied.
        EXPECT_EQ(bot->spawnMask(), trafficBit | passBit);
        // The driver must know as many colliders as the car has. One added to the template but not
        // to the driver's list fails here.
        EXPECT_EQ(bot->m_colliders.size(), colliders.size());
        for (auto* caster : {bot->m_forwardCaster.Get(), bot->m_leftSideCaster.Get(), bot->m_rightSideCaster.Get()}) {
            ASSERT_NE(caster, nullptr);
            auto* sphere = dynamic_cast<Quilo::Raycasting::SphereCaster*>(caster);
            ASSERT_NE(sphere, nullptr);
            EXPECT_GT(sphere->castDistance(), 0.0f);
            EXPECT_GT(sphere->maxHitCount(), 0);
            // Only the traffic bit is required of all three casters; the bike bit is asked of the
            // forward one alone, further down.
            EXPECT_TRUE(sphere->m_settings.layerMask & trafficBit);
            EXPECT_EQ(sphere->m_settings.querryTriggers, Engine::QueryTriggerInteraction::Ignore);
        }
        auto* forward = dynamic_cast<Quilo::Raycasting::SphereCaster*>(bot->forwardCaster());
        ASSERT_NE(forward, nullptr);
        // The cast has to begin beyond the car's front end, clear of its own body.
        EXPECT_GT(forward->castOrigin().z, vehicle->extents().z);
        EXPECT_TRUE(forward->m_settings.layerMask & bikeBit);
    }
    // Fails if two cars have exactly the same z extent, so each template must keep a length of its
    // own.
    EXPECT_EQ(lengths.size(), names.size());
}

}  // namespace
