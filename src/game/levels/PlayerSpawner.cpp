/*
 * Resolves the selected motorcycle to a race template key, loads that template and places the new
 * bike on the road path. Initialize is a coroutine whose failed checks throw into its task and
 * whose one wait is the asset load. A null result means no bike was spawned, either because the
 * player is in a network room or because this spawner was destroyed during the load.
 */
#include "game/levels/PlayerSpawner.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Random.h"
#include "engine/spline/VertexPath.h"
#include "game/assetsmanagement/IAssetProvider.h"
#include "game/assetsmanagement/MotorcyclesAssetsConfig.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/netcode/NetworkView.h"
#include "game/vehicles/ISplinePlayerVehicle.h"

namespace Game::Scripts::Levels {

namespace {

// The race template of the selected motorcycle; the first motorcycle's when none matches or the match has none.
std::string RaceKeyOf(const AssetsManagement::MotorcyclesAssetsConfig& bikes, const std::string& selected) {
    const auto& data = bikes.Data();
    if (data.empty()) throw std::runtime_error("PlayerSpawner: the motorcycles list is empty");
    for (const auto& bike : data)
        if (bike.Key == selected) {
            // The first match settles the search: if its RaceKey is empty the first motorcycle is
            // used, and later entries with the same key are not tried.
            if (!bike.RaceKey.empty()) return bike.RaceKey;
            break;
        }
    return data.front().RaceKey;
}

}  // namespace

Engine::Task<Vehicles::ISplinePlayerVehicle*> PlayerSpawner::Initialize() {
    // These checks come before the room test, so a missing list, path or progress fails the task
    // online too.
    if (!m_motorcyclesAssetsConfig) throw std::runtime_error("PlayerSpawner: no motorcycles list");
    if (!m_path) throw std::runtime_error("PlayerSpawner: no road path");
    auto* service = Common::GameContext::PlayerProgressService();
    auto* progress = service ? service->Progress() : nullptr;
    if (!progress) throw std::runtime_error("PlayerSpawner: no player progress");
    const std::string raceKey = RaceKeyOf(*m_motorcyclesAssetsConfig, progress->SelectedBike);

    if (Netcode::NetworkView::InRoom()) {
        // PENDING(RealtimeRoom): networked instantiation of raceKey at INITIAL_DISTANCE for the master and
        // _spawnStepDistance x actor number + 10 for the others, named nickname_actor; no bike until then.
        co_return nullptr;
    }

    // Tracks this object across the wait; members are read again only after the check that it is
    // still alive.
    Engine::Ref<PlayerSpawner> self(this);
    auto* assets = Common::GameContext::AssetProvider();
    if (!assets) throw std::runtime_error("PlayerSpawner: no asset provider");
    Engine::Template* bikeTemplate = co_await assets->LoadAsset<Engine::Template>(raceKey);
    if (!self) co_return nullptr;
    if (!bikeTemplate) throw std::runtime_error("PlayerSpawner: no race template '" + raceKey + "'");
    Engine::GameObject* instance = bikeTemplate->Instantiate();
    auto* bike = instance ? instance->GetComponent<Vehicles::ISplinePlayerVehicle>() : nullptr;
    if (!bike) throw std::runtime_error("PlayerSpawner: the template '" + raceKey + "' holds no player vehicle");
    // The random value scales the path length: 0.25 on a 400-unit path puts the bike at 100.
    bike->Teleport(m_path, Engine::Random::Global().Value() * m_path->Length());
    co_return bike;
}

}  // namespace Game::Scripts::Levels
