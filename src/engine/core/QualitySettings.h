#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/events/Event.h"

namespace Engine {

// Shadow map size, as the renderer's index.
enum class ShadowResolution : int32_t { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };
// Which lights cast shadows.
enum class ShadowQuality : int32_t { Disable = 0, HardOnly = 1, All = 2 };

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
    // The render pipeline sizes the sun's shadow map by the resolution (Low 512 px .. VeryHigh 4096 px), casts
    // it unless shadows are disabled, and covers the view up to the shadow distance with it.
    // The GL renderer starts sampling textures with a mip chain at the level the mipmap limit picks.
    static ShadowResolution GetShadowResolution();  // Medium until set
    static void SetShadowResolution(ShadowResolution resolution);  // clamped to Low..VeryHigh
    static ShadowQuality Shadows();  // Disable until set
    static void SetShadows(ShadowQuality shadows);  // a value outside the modes is ignored
    static float ShadowDistance();  // = 60 // metres from the camera
    static void SetShadowDistance(float distance);  // NaN and values below 1 become 1
    // Point and spot lights that light one renderer, the nearest to it first: 0 .. 8 (clamped), 4 until set.
    static int32_t PixelLightCount();
    static void SetPixelLightCount(int32_t count);
    // Mipmap levels skipped on every texture: 0 full size, each step halves; negative values become 0.
    static int32_t GlobalTextureMipmapLimit();
    static void SetGlobalTextureMipmapLimit(int32_t limit);
    // Raised with the previous and the new level when the level changes.
    static Event<int32_t, int32_t>& activeQualityLevelChanged();

    static void ResetForTests();
};

}  // namespace Engine
