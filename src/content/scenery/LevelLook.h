#pragma once
#include "engine/math/Color.h"

namespace Content::Levels {
struct LevelRoad;
}

namespace Content::Scenery {

// The scene-wide look of a map: the sky from the level's sky colour, its ground colour, the ambient light and
// a linear fog that melts into the horizon (closer and darker at night).
struct Look {
    Engine::Color zenith, horizon, ground, ambient;
    float fogStart = 150.0f;  // m
    float fogEnd = 900.0f;    // m
};

Look LevelLook(const Levels::LevelRoad& level);
// Sets Engine::RenderSettings to the look.
void ApplyLook(const Look& look);

}  // namespace Content::Scenery
