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
// The bike the scene spawns ("Bike_1" until set).
void SetBike(std::string templateName);
const std::string& Bike();

}  // namespace Content::TestRoad
