#include "content/scenes/SceneGraphicsSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Startup.h"
#include "game/settings/ApplyGlobalSettings.h"

namespace Content {

void ApplyQualityLevels() { Engine::QualitySettings::SetNames({"Low", "Medium", "High"}); }

namespace {
// Before the first scene, so the stored GlobalQuality (0 .. 2) picks among the game's own levels.
const Engine::StartupRegistration s_qualityLevels(Engine::StartupStage::BeforeSceneLoad, "QualityLevels",
                                                  &ApplyQualityLevels);
}  // namespace

Engine::GameObject* BuildGraphicsSettings() {
    using Game::Scripts::Settings::SettingEnum;
    auto* go = Engine::GameObject::Create("GraphicsSettings");
    auto* apply = go->AddComponent<Game::Scripts::Settings::ApplyGlobalSettings>();
    // The global quality first: its value comes from the device's memory, not from here.
    apply->m_defaultSettings = {
        {SettingEnum::GlobalQuality, 1},
        {SettingEnum::ShaderQuality, 1},
        {SettingEnum::ShadowQuality, 1},
        {SettingEnum::TextureQuality, 0},
        {SettingEnum::PlayerRealtimeReflections, 0},
        {SettingEnum::PlayerShadowMode, 1},
        {SettingEnum::PlayerCarMirrorMode, 1},
        {SettingEnum::AdaptiveFramerate, 1},
        {SettingEnum::ShowFramerate, 0},
        {SettingEnum::ReduceTrafficLights, 0},
    };
    return go;
}

}  // namespace Content
