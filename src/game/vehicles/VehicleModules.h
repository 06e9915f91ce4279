/*
 * Defines the price, rent, preview and overtake data that a VehicleDescriptor can carry. AddModule
 * creates each type, names it from kTypeName, links it and then runs CheckValidity, whose result
 * it does not use, so a module that fails the check stays listed. None of these types declares
 * kDisallowMultiple, so adding one twice gives two modules, and the exact-type lookup returns the
 * first.
 */
#pragma once
#include <cstdint>
#include <string>

#include "game/vehicles/VehicleModule.h"

namespace Engine {
class Sprite;
}

namespace Game::Scripts::Vehicles {

class VehiclePriceModule : public VehicleModule {
public:
    static constexpr const char* kTypeName = "VehiclePriceModule";
    bool m_isRewarded = false;
    std::string m_currencyType;  // a currency name; used only when not rewarded
    int32_t m_price = 0;         // 0: free by default

    // A negative price also counts as free; m_isRewarded is not consulted.
    bool IsFree() const { return m_price <= 0; }
    bool CheckValidity() override { return m_isRewarded || !m_currencyType.empty(); }
};

class VehicleRentModule : public VehicleModule {
public:
    static constexpr const char* kTypeName = "VehicleRentModule";
    std::string m_currencyType;
    int32_t m_price = 0;  // 0: no rent

    bool CanBeRented() const { return m_price > 0; }
    // The currency is required even at price 0, when CanBeRented is false.
    bool CheckValidity() override { return !m_currencyType.empty(); }
};

class VehiclePreviewModule : public VehicleModule {
public:
    static constexpr const char* kTypeName = "VehiclePreviewModule";
    std::string m_displayNameKey;  // a localization key
    Engine::Sprite* m_previewSprite = nullptr;

    // Returns the localization key itself, not the translated text.
    const std::string& DisplayName() const { return m_displayNameKey; }
    Engine::Sprite* PreviewSprite() const { return m_previewSprite; }
    // Warns when the picture is missing.
    bool CheckValidity() override;
};

class VehicleOvertakeModule : public VehicleModule {
public:
    static constexpr const char* kTypeName = "VehicleOvertakeModule";
    float m_rewardMultiplier = 1.0f;         // at least 0
    float m_maxRewardMultiplier = 10.0f;     // at least 1
    float m_rewardScaleMultiplier = 0.001f;  // at least 0

    float RewardMultilpier() const { return m_rewardMultiplier; }
    float MaxRewardMultilpier() const { return m_maxRewardMultiplier; }
    float RewardScaleMultiplier() const { return m_rewardScaleMultiplier; }
    // Accepts whatever values are set, so keeping the ranges noted above is up to whoever edits
    // them.
    bool CheckValidity() override { return true; }
};

}  // namespace Game::Scripts::Vehicles
