#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "tavro/core/TavroSettingsData.h"

namespace Engine {
class RectTransform;
}

namespace Tavro {

namespace Utility {
class HiddenMenuPage;
}

// Static entry to the project settings asset "ProjectSettings", loaded on first use and kept for the run.
class TavroSettings {
public:
    static constexpr const char* kAssetName = "ProjectSettings";

    static TavroSettingsData& settings();
    // Loads the asset; when it is missing or unreadable the constructor values serve. Then copies
    // static_awake_initialization into AwakeStatic::enabled.
    static void Init();
    static bool AllowedAssetBundles();

    // Switched by the developer menu's "Unlock progress" toggle.
    static inline bool isUnlockedProgress = false;
    static void ToggleUnlockProgressInHiddenMenu(bool value) { isUnlockedProgress = value; }

    // Test hooks. Reset returns to the state before the first use (nothing loaded, the guard enabled);
    // Replace installs the given settings as if they had been loaded.
    static void ResetForTests();
    static void ReplaceForTests(std::unique_ptr<TavroSettingsData> data);

private:
    static void Install(TavroSettingsData* data);
    // Developer-menu page (Utility): the "Unlock progress" toggle.
    static void AddUnlockProgressToHiddenMenu(Engine::RectTransform* parent);
    static const Utility::HiddenMenuPage s_unlockProgressPage;

    static inline Engine::Ref<TavroSettingsData> container;
    static inline std::unique_ptr<TavroSettingsData> s_fallback;
};

}  // namespace Tavro
