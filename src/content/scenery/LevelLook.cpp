/*
 * Derives a map's colours and fog distances from its level data, then pushes them to the global
 * render settings. The two steps meet only in the Look value, so a look can be computed or altered
 * without touching the renderer until ApplyLook runs.
 */
#include "content/scenery/LevelLook.h"

#include "content/scenes/LevelRoads.h"
#include "engine/render/RenderSettings.h"

namespace Content::Scenery {

using Engine::Color;

Look LevelLook(const Levels::LevelRoad& level) {
    Look look;
    const Color sky = level.sky;
    look.zenith = Color::Lerp(sky, Color::Black(), level.night ? 0.3f : 0.15f);
    look.ground = level.ground;
    if (level.night) {
        look.horizon = Color::Lerp(sky, Color(0.25f, 0.22f, 0.3f), 0.5f);
        look.ambient = Color(0.12f, 0.12f, 0.18f);
        look.fogStart = 60.0f;
        look.fogEnd = 520.0f;
    } else {
        look.horizon = Color::Lerp(sky, Color::White(), 0.45f);
        look.ambient = Color::Lerp(sky, Color::White(), 0.5f) * 0.45f;
        // Asked only by day: a night mountain keeps the night fog of 60 to 520 m.
        if (level.scenery == Levels::Scenery::Mountain) {
            // The peaks stand far out; a thinner haze lets them show.
            look.fogStart = 250.0f;
            look.fogEnd = 1400.0f;
        }
    }
    look.zenith.a = look.horizon.a = look.ground.a = look.ambient.a = 1.0f;
    return look;
}

void ApplyLook(const Look& look) {
    Engine::RenderSettings::SetSkyColor(look.zenith);
    Engine::RenderSettings::SetHorizonColor(look.horizon);
    Engine::RenderSettings::SetGroundColor(look.ground);
    Engine::RenderSettings::SetAmbientLight(look.ambient);
    Engine::RenderSettings::SetFog(true);
    Engine::RenderSettings::SetFogMode(Engine::FogMode::Linear);
    // Same colour as the horizon, so distant shapes fade into the sky behind them without an edge.
    Engine::RenderSettings::SetFogColor(look.horizon);
    Engine::RenderSettings::SetFogStartDistance(look.fogStart);
    Engine::RenderSettings::SetFogEndDistance(look.fogEnd);
}

}  // namespace Content::Scenery
