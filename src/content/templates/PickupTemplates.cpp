/*
 * Builds the pick-up objects from one table that gives each its name, bonus type and weight. A
 * static object registers a builder for each row during static initialisation. MakePickupList
 * later loads the same names through Resources and pairs them with the weights, so it has to run
 * after that registration.
 */
#include "content/templates/PickupTemplates.h"

#include <string>

#include "content/models/PickupModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/levels/bonuses/Bonus.h"
#include "game/levels/bonuses/BonusType.h"
#include "game/levels/powerups/ProbabilityObjectList.h"

namespace Content {
namespace {

using Game::Scripts::Levels::BonusType;

struct Pickup {
    const char* name;
    BonusType type;
    float weight;
};

// The weights sum to 12, so Points500 with 6 holds half of the total and SlowMotion with 0.5 a
// twenty-fourth.
constexpr Pickup kPickups[] = {
    {"Pickup_Points500", BonusType::Points500, 6.0f},  {"Pickup_Points1500", BonusType::Points1500, 2.0f},
    {"Pickup_DoublePoints", BonusType::DoublePoints, 1.0f}, {"Pickup_MaxPower", BonusType::MaxPower, 1.0f},
    {"Pickup_NoTraffic", BonusType::NoTraffic, 1.0f},   {"Pickup_SlowMotion", BonusType::SlowMotion, 0.5f},
    {"Pickup_FastMotion", BonusType::FastMotion, 0.5f},
};

constexpr float kSize = 1.6f;  // m, each side

Engine::GameObject* BuildPickup(const Pickup& pickup) {
    // Names the layer only while it has no name, so repeated builds leave an existing name alone.
    if (Engine::LayerMask::LayerToName(kBonusLayer).empty()) Engine::LayerMask::SetLayerName(kBonusLayer, "Bonus");
    auto* go = Engine::GameObject::Create(pickup.name);
    go->SetLayer(kBonusLayer);
    auto* box = go->AddComponent<Engine::BoxCollider>();
    // Raised by half a side, 0.8 m, so the box spans 0 to 1.6 m above the object's origin.
    box->SetCenter({0.0f, 0.5f * kSize, 0.0f});
    box->SetSize({kSize, kSize, kSize});
    box->SetIsTrigger(true);
    auto* bonus = go->AddComponent<Game::Scripts::Levels::Bonus>();
    bonus->_bonusType = pickup.type;
    // Bit 0 is the default layer, the one the bikes ride on.
    bonus->_mask = Engine::LayerMask(1 << 0);
    Models::AttachPickupModel(go, pickup.type, 0.5f * kSize);
    return go;
}

struct PickupTemplates {
    PickupTemplates() {
        // The lambda keeps a reference to the row, which stays valid because kPickups has static
        // storage; a by-value loop variable would dangle.
        for (const Pickup& pickup : kPickups)
            Engine::Resources::RegisterTemplate(pickup.name, [&pickup] { return BuildPickup(pickup); });
    }
};

const PickupTemplates s_pickupTemplates;

}  // namespace

std::unique_ptr<Game::Scripts::Levels::ProbabilityObjectList> MakePickupList() {
    auto list = std::make_unique<Game::Scripts::Levels::ProbabilityObjectList>();
    for (const Pickup& pickup : kPickups)
        list->m_entries.push_back({Engine::Resources::LoadTemplate(pickup.name), pickup.weight});
    // Runs once the list is full, so that the accumulation covers every entry.
    list->CalculateAccumulateProbabilities();
    return list;
}

}  // namespace Content
