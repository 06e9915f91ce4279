/*
 * Chooses, whenever Update has a bike to measure from, which managed lights are on and which of
 * those cast shadows. Start records the lights' shadow modes and applies the stored quality; later
 * changes arrive through OnSettingsChanged while the component is enabled, and both paths end in
 * ApplyQuality, which sets the light budget. Update sorts the lights by distance, marks its
 * choices in two arrays parallel to the sorted list, then writes them to the lights in a second
 * pass.
 */
#include "game/levels/LightControl.h"

#include <algorithm>
#include <limits>

#include "engine/core/Assert.h"
#include "engine/core/Transform.h"
#include "engine/events/Action.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressSE.h"
#include "game/levels/LevelController.h"
#include "game/vehicles/PlayerController.h"

namespace Game::Scripts::Levels {

using Settings::SettingEnum;
using Changed = Engine::Action<SettingEnum, int32_t>;

Common::PlayerProgress::GraphicSettingsSE* LightControl::GraphicSettings() {
    auto* progress = Common::GameContext::Progress();
    return progress ? &progress->GraphicSettings : nullptr;
}

void LightControl::OnEnable() {
    if (auto* settings = GraphicSettings())
        settings->OnSettingsChanged += Changed::Bind(this, &LightControl::OnSettingsChanged);
}

void LightControl::OnDisable() {
    if (auto* settings = GraphicSettings())
        settings->OnSettingsChanged -= Changed::Bind(this, &LightControl::OnSettingsChanged);
}

void LightControl::Start() {
    if (auto* level = LevelController::Instance()) _playerController = level->playerController();
    // Has to happen before Update overwrites the shadow modes, or the authored ones would be lost.
    // A light without a record here casts no shadow.
    for (const auto& ref : _lights)
        if (const Engine::Light* light = ref.Get()) _lightShadowMap[light] = light->Shadows();
    auto* settings = GraphicSettings();
    ENGINE_ASSERT(settings != nullptr, "the boot objects hold the progress document");
    if (settings && settings->IsExist(SettingEnum::GlobalQuality))
        ApplyQuality(settings->GetSetting(SettingEnum::GlobalQuality));
}

void LightControl::OnSettingsChanged(SettingEnum setting, int32_t value) {
    if (setting == SettingEnum::GlobalQuality) ApplyQuality(value);
}

// 2 picks the high count and 1 the middle one; another value keeps the count in force.
void LightControl::ApplyQuality(int32_t quality) {
    if (quality == 2)
        _activeLightsCount = _highLightsCount;
    else if (quality == 1)
        _activeLightsCount = _middleLightsCount;
}

void LightControl::Update() {
    Vehicles::PlayerController* controller = _playerController.Get();
    Vehicles::ISplinePlayerVehicle* bike = controller ? controller->vehicle() : nullptr;
    // Without a bike the lights keep the state of the last pass.
    if (!bike || !bike->transform()) return;
    const Engine::Vector3 p = bike->transform()->Position();
    const Engine::Vector3 f = bike->transform()->Forward();

    auto sqrDistance = [&p](const Engine::Ref<Engine::Light>& light) {
        // A light destroyed with its object sorts last and is never enabled.
        return light ? (light->transform()->Position() - p).SqrMagnitude() : std::numeric_limits<float>::infinity();
    };
    // Reorders _lights itself, so index i below means the i-th nearest light. Being stable, the
    // sort keeps equally distant lights in the same order from frame to frame.
    std::stable_sort(_lights.begin(), _lights.end(),
                     [&](const auto& a, const auto& b) { return sqrDistance(a) < sqrDistance(b); });

    const size_t count = _lights.size();
    m_active.assign(count, 0);
    m_shadow.assign(count, 0);
    const float sqrRadius = _radiusForActiveLights * _radiusForActiveLights;
    int32_t active = 0;
    int32_t shadows = 0;
    for (size_t i = 0; i < count && (active < _activeLightsCount || shadows < _shadowsCount); ++i) {
        const Engine::Light* light = _lights[i].Get();
        if (!light) break;
        const Engine::Vector3 toLight = light->transform()->Position() - p;
        const float d2 = toLight.SqrMagnitude();
        const bool near = d2 <= sqrRadius;
        // With the defaults a light 2 units away is near (4 <= 9) in any direction, while one 10
        // units away needs a dot above 0.5, which is less than 60 degrees off a unit forward
        // vector.
        if (!near && Engine::Vector3::Dot(f, toLight.Normalized()) <= _directionMatchThreshold) continue;
        if (active < _activeLightsCount) {
            m_active[i] = 1;
            ++active;
        }
        if (near && shadows < _shadowsCount) {
            m_shadow[i] = 1;
            ++shadows;
        }
    }

    // Also covers lights the scan skipped or did not reach: their marks are still 0, which
    // switches them off.
    for (size_t i = 0; i < count; ++i) {
        Engine::Light* light = _lights[i].Get();
        if (!light) continue;
        const bool enabled = m_active[i] != 0;
        light->SetEnabled(enabled);
        auto recorded = _lightShadowMap.find(light);
        const bool casts = enabled && m_shadow[i] != 0 && recorded != _lightShadowMap.end();
        light->SetShadows(casts ? recorded->second : Engine::LightShadows::None);
    }
}

}  // namespace Game::Scripts::Levels
