#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "engine/math/AnimationCurve.h"
#include "game/vehicles/GearboxGear.h"
#include "game/vehicles/PurchaseType.h"

namespace Game::Scripts::Vehicles {

// Editor-authored data of one motorcycle: purchase terms, base figures, torque curve and gear table.
// `m_id` is the id the progress document stores.
class VehicleConfigBase : public Engine::ScriptableObject {
public:
    VehicleConfigBase();

    static int32_t StringToId(std::string_view text);

    int32_t id() const { return m_idHash; }
    const std::string& stringId() const { return m_id; }

    // The gear table holds the reverse gears first, then neutral, then the forward gears. False (and null)
    // for a gear outside it; a gear below the reverse range wraps to a large index and fails.
    bool GetGear(int8_t gear, const GearboxGear*& out) const;
    float EvaluateTorque(float rpm) const;
    int32_t gearCount() const { return static_cast<int32_t>(m_gears.size()); }
    int8_t reverseGearCount() const { return m_reverseGearCount; }
    // The top speed the garage shows.
    float CalculateMaxFakeCorrectedVisualSpeed() const { return m_maxSpeedLimit * _speedCompensationValue; }

    Vehicles::PurchaseType PurchaseType() const { return m_purchaseType; }
    uint32_t buyPrice() const { return m_price; }
    uint32_t RewardedWatchTarget() const { return m_rewardedWatchTarget; }
    float idleRPM() const { return m_idleRPM; }
    float redlineRPM() const { return m_redlineRPM; }
    float gearRatioMultiplier() const { return m_gearRatioMultiplier; }
    float basePower() const { return m_basePower; }
    float baseBrakeForce() const { return m_baseBrakeForce; }
    float baseTurnSpeed() const { return m_baseTurnSpeed; }
    float baseHandling() const { return m_baseHandling; }
    float baseClearence() const { return m_baseClearence; }
    float shiftDelay() const { return m_shiftDelay; }
    float MaxSpeedLimit() const { return m_maxSpeedLimit; }
    float SpeedCompensationValue() const { return _speedCompensationValue; }

    // The load hook: caches the id's hash.
    void OnAfterDeserialize();

    template <class V>
    void Fields(V& v) {
        v("m_id", m_id);
        v("m_purchaseType", m_purchaseType);
        v("m_price", m_price);
        v("m_rewardedWatchTarget", m_rewardedWatchTarget);
        v("m_isRewarded", m_isRewarded);
        v("m_basePower", m_basePower);
        v("m_baseBrakeForce", m_baseBrakeForce);
        v("m_baseTurnSpeed", m_baseTurnSpeed);
        v("m_baseHandling", m_baseHandling);
        v("m_baseClearence", m_baseClearence);
        v("m_maxSpeedLimit", m_maxSpeedLimit);
        v("_speedCompensationValue", _speedCompensationValue);
        v("m_powerOverRPMCurve", m_powerOverRPMCurve);
        v("m_idleRPM", m_idleRPM);
        v("m_redlineRPM", m_redlineRPM);
        v("m_gearRatioMultiplier", m_gearRatioMultiplier);
        v("m_shiftDelay", m_shiftDelay);
        v("m_reverseGearCount", m_reverseGearCount);
        v("m_gears", m_gears);
    }

    // Editor fields.
    std::string m_id;
    Vehicles::PurchaseType m_purchaseType = Vehicles::PurchaseType::UnlockedByDefault;
    uint32_t m_price = 0;                 // coins
    uint32_t m_rewardedWatchTarget = 15;  // rewarded-ad views that unlock the bike
    bool m_isRewarded = false;
    float m_basePower = 200.0f;
    float m_baseBrakeForce = 500.0f;
    float m_baseTurnSpeed = 3.0f;
    float m_baseHandling = 1.0f;
    float m_baseClearence = 0.0f;
    float m_maxSpeedLimit = 100.0f;
    float _speedCompensationValue = 1.0f;
    Engine::AnimationCurve m_powerOverRPMCurve;
    float m_idleRPM = 1000.0f;
    float m_redlineRPM = 7000.0f;
    float m_gearRatioMultiplier = 7.5f;
    float m_shiftDelay = 0.5f;  // seconds
    int8_t m_reverseGearCount = 1;
    std::vector<GearboxGear> m_gears;
    int32_t m_idHash = 0;
};

}  // namespace Game::Scripts::Vehicles
