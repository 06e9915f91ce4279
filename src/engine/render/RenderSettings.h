#pragma once
#include <cstdint>

#include "engine/math/Color.h"

namespace Engine {

enum class FogMode : int32_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// The scene-wide look: ambient light, fog and the sky's gradient. Scenes set it when they load.
class RenderSettings {
public:
    static Color AmbientLight();
    static void SetAmbientLight(const Color& color);
    static bool Fog();
    static void SetFog(bool enabled);
    static FogMode GetFogMode();
    static void SetFogMode(FogMode mode);
    static Color FogColor();
    static void SetFogColor(const Color& color);
    static float FogDensity();  // exponential modes
    static void SetFogDensity(float density);
    static float FogStartDistance();  // linear mode
    static void SetFogStartDistance(float distance);
    static float FogEndDistance();
    static void SetFogEndDistance(float distance);
    // The sky behind cameras that clear to the skybox: zenith, horizon and below the horizon.
    static Color SkyColor();
    static void SetSkyColor(const Color& color);
    static Color HorizonColor();
    static void SetHorizonColor(const Color& color);
    static Color GroundColor();
    static void SetGroundColor(const Color& color);

    // Back to the defaults; scene loads keep what the last scene set, the engine's reset for tests does not.
    static void Reset();
};

}  // namespace Engine
