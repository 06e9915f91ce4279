/*
 * Steps a pending quality level between 0 and the highest index, with SetLevel keeping the bar,
 * the name and the preference in line with it. Awake restores the saved level in the engine,
 * OnEnable copies the engine's level into the pending one, and OnDisable hands the pending one
 * back. Awake must come first, since it sets the upper bound used by the bar and the steps.
 */
#include "tavro/core/gui/QualitySettingsMenu.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/QualitySettings.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"

namespace Tavro {

void QualitySettingsMenu::Awake() {
    // With 4 levels this is 3, the last valid index.
    levelCount = Engine::QualitySettings::Count() - 1;
    const int32_t current = Engine::QualitySettings::GetQualityLevel();
    // A build with fewer levels, or an edited store, may have saved a level that no longer exists.
    const int32_t saved = std::clamp(Engine::Prefs::GetInt(kLevelKey, current), 0, levelCount);
    // False leaves out the expensive changes, which OnDisable asks for with true.
    if (saved != current) Engine::QualitySettings::SetQualityLevel(saved, false);
    if (increaseLevel)
        increaseLevel->OnClick(PointerClickHandler::ClickAction::Bind(this, &QualitySettingsMenu::IncreaseLevel));
    if (decreaseLevel)
        decreaseLevel->OnClick(PointerClickHandler::ClickAction::Bind(this, &QualitySettingsMenu::DecreseLevel));
}

void QualitySettingsMenu::OnEnable() { SetLevel(Engine::QualitySettings::GetQualityLevel()); }

void QualitySettingsMenu::OnDisable() { Engine::QualitySettings::SetQualityLevel(target_level, true); }

void QualitySettingsMenu::SetLevel(int32_t level) {
    target_level = level;
    if (fillProgress) {
        // With a single level there is nothing to choose: the bar is full.
        const float fill = levelCount > 0 ? static_cast<float>(level) / static_cast<float>(levelCount) : 1.0f;
        // Level 1 with a levelCount of 3 puts the right anchor at a third of the width.
        fillProgress->SetAnchorMax({fill, 1.0f});
    }
    if (levelName) levelName->SetText(GetLevelName(level));
    Engine::Prefs::SetInt(kLevelKey, level);
}

void QualitySettingsMenu::IncreaseLevel(Engine::PointerEventData*) {
    if (target_level < levelCount) SetLevel(target_level + 1);
}

void QualitySettingsMenu::DecreseLevel(Engine::PointerEventData*) {
    if (target_level > 0) SetLevel(target_level - 1);
}

std::string QualitySettingsMenu::GetLevelName(int32_t level) {
    const auto& names = Engine::QualitySettings::Names();
    // An unknown level is logged and gives an empty name instead of reading outside the list.
    if (level < 0 || level >= static_cast<int32_t>(names.size())) {
        Engine::Log::Error("QualitySettingsMenu: there is no quality level " + std::to_string(level), this);
        return {};
    }
    return names[static_cast<size_t>(level)];
}

}  // namespace Tavro
