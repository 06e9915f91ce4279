#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tavro/core/input/PointerClickHandler.h"

namespace Tavro {

// The quality-level bar: two click handlers step the level, the bar and the name show it, and the choice is
// saved under kLevelKey. The engine takes the chosen level, with its expensive changes, when the menu is
// disabled. One per object.
class QualitySettingsMenu : public Engine::Behaviour {
public:
    static constexpr const char* kLevelKey = "QualitySettingsLevel";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows and saves the level (the preference is written, not flushed).
    void SetLevel(int32_t level);
    void IncreaseLevel(Engine::PointerEventData* eventData);
    void DecreseLevel(Engine::PointerEventData* eventData);
    // The engine's name of the level.
    virtual std::string GetLevelName(int32_t level);

    int32_t targetLevel() const { return target_level; }

    Engine::Ref<Engine::Text> levelName;
    // A bar whose right anchor shows the level.
    Engine::Ref<Engine::RectTransform> fillProgress;
    Engine::Ref<PointerClickHandler> increaseLevel;
    Engine::Ref<PointerClickHandler> decreaseLevel;
    int32_t levelCount = 0;  // the highest level index

private:
    int32_t target_level = 0;
};

}  // namespace Tavro
