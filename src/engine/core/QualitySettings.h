#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/events/Event.h"

namespace Engine {

// The project's quality levels: "Very Low", "Low", "Medium", "High", "Very High", "Ultra"; the last is current
// until set.
class QualitySettings {
public:
    static int32_t Count();
    static const std::vector<std::string>& Names();
    // Replaces the project's levels (at least one, else refused with an error); the current level is
    // clamped to them, announced when that changes it.
    static void SetNames(std::vector<std::string> names);
    static int32_t GetQualityLevel();
    // Clamped to the levels there are. Nothing here is expensive to change headless; the flag is accepted
    // for the renderer that comes later.
    static void SetQualityLevel(int32_t index, bool applyExpensiveChanges = true);
    // Vertical blanks to wait per frame, 0 (the default: the target frame rate rules) to 4; clamped.
    static int32_t VSyncCount();
    static void SetVSyncCount(int32_t count);
    // Raised with the previous and the new level when the level changes.
    static Event<int32_t, int32_t>& activeQualityLevelChanged();

    static void ResetForTests();
};

}  // namespace Engine
