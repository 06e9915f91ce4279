/*
 * Gives the localization manager its resources storage at start-up. The registration runs Init at
 * the after-scene-load stage, and Init leaves the manager untouched when the settings enable
 * bundle storage.
 */
#include "tavro/core/localization/InitLocalization.h"

#include <memory>
#include <typeinfo>

#include "engine/core/Startup.h"
#include "tavro/core/AwakeStatic.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/localization/LocalizationResources.h"

namespace Tavro::Localization {
namespace {
const Engine::StartupRegistration s_registration(Engine::StartupStage::AfterSceneLoad, "InitLocalization.Init",
                                                 &InitLocalization::Init);
}  // namespace

void InitLocalization::Init() {
    // Comes before the settings check, so it is called even when nothing is installed.
    AwakeStatic::Done(typeid(InitLocalization));
    if (TavroSettings::settings().asset_bundle_storage_enabled) return;
    LocalizationManager::Initialize(std::make_unique<LocalizationResources>(), Languages::Language::None);
}

}  // namespace Tavro::Localization
