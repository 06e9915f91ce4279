/*
 * Holds the one settings object that the rest of the framework reads through settings(). The first
 * access runs Init, which loads the asset or builds a default container, and Install then
 * publishes the result. Loaded, fallback and test data all pass through Install, which keeps
 * AwakeStatic::enabled in step with the settings in use.
 */
#include "tavro/core/TavroSettings.h"

#include "engine/core/Resources.h"
#include "tavro/core/AwakeStatic.h"
#include "tavro/core/Utils.h"
#include "tavro/core/gui/CanvasConstructor.h"
#include "tavro/core/linker/ProjectSettingsContainer.h"
#include "tavro/core/utility/EditorBridge.h"
#include "tavro/core/utility/HiddenMenuExtensionAttribute.h"

namespace Tavro {

const Utility::HiddenMenuPage TavroSettings::s_unlockProgressPage({.type = Utility::HiddenMenuExtension::Utility},
                                                                  "Tavro::TavroSettings::AddUnlockProgressToHiddenMenu",
                                                                  &TavroSettings::AddUnlockProgressToHiddenMenu);

void TavroSettings::AddUnlockProgressToHiddenMenu(Engine::RectTransform* parent) {
    CanvasConstructor::AddToggle(
        parent, "Unlock progress", isUnlockedProgress,
        [](CanvasConstructor::ChangeToggle&, bool isOn) { ToggleUnlockProgressInHiddenMenu(isOn); });
}

TavroSettingsData& TavroSettings::settings() {
    // Init leaves a usable object even when loading fails, so the dereference below has a target.
    if (!container) Init();
    return *container;
}

void TavroSettings::Init() {
    TavroSettingsData* loaded = nullptr;
    try {
        // Null when the asset is missing (silently) or unreadable (Resources logs the file).
        loaded = Engine::Resources::Load<Linker::ProjectSettingsContainer>(kAssetName);
    } catch (const std::exception& e) {
        // After a logged exception, loaded is still null and the fallback below takes over.
        Utils::LogException(e, "TavroSettings");
    }
    if (!loaded) {
        // s_fallback owns the default object, while container only refers to it.
        s_fallback = std::make_unique<Linker::ProjectSettingsContainer>();
        loaded = s_fallback.get();
    }
    Install(loaded);
}

void TavroSettings::Install(TavroSettingsData* data) {
    container = data;
    // Dereferences data, so it must not be null. The flag is copied once; later edits to the field
    // do not reach AwakeStatic.
    AwakeStatic::enabled = data->static_awake_initialization;
}

bool TavroSettings::AllowedAssetBundles() {
    // Inside the editor the editor switch allow_asset_bundles_in_editor must be set too; this build has
    // no editor settings, so it never is.
    return settings().asset_bundle_storage_enabled && !Utility::EditorBridge::isEditor();
}

void TavroSettings::ResetForTests() {
    // The reference is dropped before the fallback object it may point to is destroyed.
    container.Reset();
    s_fallback.reset();
    AwakeStatic::enabled = true;
    isUnlockedProgress = false;
}

void TavroSettings::ReplaceForTests(std::unique_ptr<TavroSettingsData> data) {
    // Destroys any earlier fallback, so references obtained from settings() before this call may
    // dangle.
    s_fallback = std::move(data);
    Install(s_fallback.get());
}

}  // namespace Tavro
