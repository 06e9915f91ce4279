#pragma once
#include <string>

namespace Engine {
class GameObject;
class VertexPath;
}  // namespace Engine

namespace Content::RoadScene {

// A bike template placed upright on the road at that distance and lateral offset, facing along the path.
Engine::GameObject* SpawnBike(const std::string& templateName, const Engine::VertexPath& path, float distance,
                              float offset);
// The player object: a PlayerController on the path riding the bike (null for none), fed from the input axes.
Engine::GameObject* MakePlayer(Engine::GameObject* bike, Engine::VertexPath* path);

}  // namespace Content::RoadScene
