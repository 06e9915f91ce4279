#pragma once
#include <memory>

#include "engine/render/Mesh.h"
#include "game/levels/bonuses/BonusType.h"

namespace Engine {
class GameObject;
class MeshRenderer;
}  // namespace Engine

namespace Content::Models {

// The look of a pickup kind: a coin for points, a capsule with its own colour and emblem for each bonus. Built
// once per kind, centred height metres above the pickup's origin, facing -Z (the oncoming rider).
std::shared_ptr<Engine::Mesh> PickupMesh(Game::Scripts::Levels::BonusType type, float height);

// Puts that mesh on a child "Model" of pickup.
Engine::MeshRenderer* AttachPickupModel(Engine::GameObject* pickup, Game::Scripts::Levels::BonusType type,
                                        float height);

}  // namespace Content::Models
