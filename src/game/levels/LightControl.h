#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"
#include "game/settings/SettingEnum.h"

namespace Game::Scripts::Common::PlayerProgress {
class GraphicSettingsSE;
}
namespace Game::Scripts::Vehicles {
class PlayerController;
}

namespace Game::Scripts::Levels {

// Enables, each frame, only the managed lights nearest the player's bike that are close or ahead, up to the
// count the global quality setting chooses, and lets the nearest very close ones cast their shadows.
class LightControl : public Engine::Behaviour {
public:
    // Editor fields. Light Activations:
    std::vector<Engine::Ref<Engine::Light>> _lights;
    int32_t _middleLightsCount = 3;
    int32_t _highLightsCount = 7;
    int32_t _activeLightsCount = 7;  // the count in force
    float _radiusForActiveLights = 3.0f;  // units
    float _directionMatchThreshold = 0.5f;
    // Shadows Activation:
    int32_t _shadowsCount = 1;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The progress document's, looked up each time: the document outlives no run.
    static Common::PlayerProgress::GraphicSettingsSE* GraphicSettings();
    void ApplyQuality(int32_t quality);
    void OnSettingsChanged(Settings::SettingEnum setting, int32_t value);

    std::unordered_map<const Engine::Light*, Engine::LightShadows> _lightShadowMap;  // as authored
    Engine::Ref<Vehicles::PlayerController> _playerController;
    std::vector<uint8_t> m_active;  // per sorted light, reused every frame
    std::vector<uint8_t> m_shadow;
};

}  // namespace Game::Scripts::Levels
