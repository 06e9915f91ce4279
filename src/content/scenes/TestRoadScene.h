#pragma once
#include <string>

#include "content/road/RoadBuilder.h"

namespace Engine {
class GameObject;
class VertexPath;
}  // namespace Engine

namespace Content::TestRoad {

inline constexpr const char* kSceneName = "TestRoad";
inline constexpr float kPathSpacing = 2.0f;  // m between path vertices

// A closed loop of about 7 km: long straights joined by bends of at least 500 m radius, gently rising and
// falling.
Engine::BezierPath Loop();
const Road::RoadLayout& Layout();
// The road object "Road" (see Road::BuildRoad).
Engine::GameObject* BuildRoad();
// A bike template placed upright on the road at that distance and lateral offset, facing along the path.
Engine::GameObject* SpawnBike(const std::string& templateName, const Engine::VertexPath& path, float distance,
                              float offset);
// The player object: a PlayerController on the path riding the bike (null for none), fed from the input axes.
Engine::GameObject* MakePlayer(Engine::GameObject* bike, Engine::VertexPath* path);
// The bike the scene spawns ("Bike_1" until set).
void SetBike(std::string templateName);
const std::string& Bike();

}  // namespace Content::TestRoad
