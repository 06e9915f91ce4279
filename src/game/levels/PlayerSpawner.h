#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routines/Task.h"

namespace Engine {
class VertexPath;
}
namespace Game::Scripts::AssetsManagement {
class MotorcyclesAssetsConfig;
}
namespace Game::Scripts::Vehicles {
class ISplinePlayerVehicle;
}

namespace Game::Scripts::Levels {

// Spawns the player's selected motorcycle on the map's road path.
class PlayerSpawner : public Engine::Behaviour {
public:
    static constexpr float INITIAL_DISTANCE = 10.0f;  // path units

    // Editor fields.
    AssetsManagement::MotorcyclesAssetsConfig* m_motorcyclesAssetsConfig = nullptr;
    Engine::VertexPath* m_path = nullptr;
    float _spawnStepDistance = 3.0f;  // path units per actor number, online

    // Offline: the selected bike's race template (the first motorcycle's when none matches), instantiated at a
    // random distance along the path. A template that cannot be loaded or holds no player vehicle fails the task.
    Engine::Task<Vehicles::ISplinePlayerVehicle*> Initialize();
};

}  // namespace Game::Scripts::Levels
