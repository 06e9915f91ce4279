#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/road/RoadBuilder.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Content::Levels {

enum class Scenery : int32_t { Countryside, City, Highway, Desert, NightCity, Mountain, Coast };

// A map's road seen from above: a closed polygon (x right, z forward) whose corners are rounded into arcs of
// the corner's radius, with rolling hills of hills.amplitude metres, hills.count times round the loop. The
// start is the middle of the first edge, which runs from corners[0] to corners[1] along +z through x = 0.
struct LoopShape {
    struct Corner {
        float x, z;
        float radius;  // m
    };
    std::vector<Corner> corners;
    float hillAmplitude = 0.0f;  // m
    int32_t hillCount = 0;
};

// One map: its road's shape and cross-section and the look of its scenery. Its name, price and picture on the
// map screen are its map config's (content/data/MapConfig_<scene>.json).
struct LevelRoad {
    const char* sceneName;
    Scenery scenery;
    LoopShape shape;
    Road::RoadLayout layout;
    Engine::Color sky;  // the map picture's sky and ground
    Engine::Color ground;
    bool night = false;
    // A covered stretch of road, in metres along the path (none when end <= start).
    float tunnelStart = 0.0f;
    float tunnelEnd = 0.0f;
};

inline constexpr float kPathSpacing = 2.0f;  // m between path vertices
inline constexpr float kAnchorSmoothing = 0.38f;

// "Level_1" to "Level_7", in scene-list order.
const std::vector<LevelRoad>& LevelRoads();
// Null for a name that is no level.
const LevelRoad* FindLevelRoad(const std::string& sceneName);
// The anchors of the level's loop (the first is the start, at the origin heading +z) and the loop through them.
std::vector<Engine::Vector3> Anchors(const LoopShape& shape);
Engine::BezierPath Loop(const LevelRoad& level);
// The name of the map's picture ("MapPicture_" + scene name) and of its map config ("MapConfig_" + scene name).
std::string PictureName(const LevelRoad& level);
std::string MapConfigName(const LevelRoad& level);

}  // namespace Content::Levels
