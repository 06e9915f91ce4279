#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Task.h"
#include "game/common/Singleton.h"
#include "game/common/playerprogress/RaceSettingsSE.h"
#include "game/traffic/RoadLayout.h"
#include "quilo/utils/UnorderedList.h"

namespace Engine {
class PathHolder;
class Template;
class Transform;
class VertexPath;
}  // namespace Engine

namespace Game::Scripts::AssetsManagement {
class AssetsList;
}
namespace Game::Scripts::Vehicles {
class ISplinePlayerVehicle;
}

namespace Game::Scripts::Traffic {

class BotController;

// Keeps a fixed pool of bot cars on the lanes of the race's road around the player vehicles. Bots are created
// once at initialisation; a bot too far from every player is switched off and later placed again at the edge
// of a player's traffic radius. m_botInstances stays partitioned: [0, m_activeBotCount) are the active bots.
class TrafficController : public Game::Singleton<TrafficController> {
public:
    static constexpr int kExecutionOrder = 1000;

    // Editor fields.
    Engine::Ref<Engine::PathHolder> m_pathHolder;  // the road; read on every use
    Engine::Ref<Engine::Transform> m_holder;          // parent of the bot instances
    std::vector<Engine::Ref<RoadLayout>> m_layouts;  // one is chosen at initialisation
    bool m_flipDirection = false;             // swaps which lanes drive along the path
    bool m_forcedNoEnableTraffic = false;     // while true no bot is spawned
    bool m_forceNoDisableTraffic = false;     // while true no bot is despawned
    Engine::Ref<AssetsManagement::AssetsList> m_botsList;  // template paths
    int32_t m_defaultBotAmount = 100;                     // bots per player vehicle at traffic multiplier 1
    int32_t m_maxBotPlacementAttempts = 10;               // positions tried for one bot during a fill
    int32_t m_failAttemts = 20;                           // failed placements allowed in one fill
    float m_spawnRadius = 50.0f;                          // metres of path distance, minimum 10
    float m_runtimeBotMultiplierMin = 0.25f;
    float m_runtimeBotMultiplierMax = 1.0f;
    float m_factorTrafficPerSecond = 0.01f;

    Engine::Event<bool> trafficAppearStateChanged;
    Engine::Event<bool> trafficDissappearStateChanged;

    // Chooses the layout, loads the templates, builds the pool one bot per frame and fills the road around the
    // first vehicle; the task fails when no layout fits or a template is missing. Completes at once once
    // initialised; while a first call is still running a second one waits for it and builds nothing.
    // Arguments by value: the task may outlive the caller's list.
    Engine::Task<> Initialize(std::vector<Vehicles::ISplinePlayerVehicle*> players,
                              Common::PlayerProgress::RaceSettingsSE raceSettings);
    // Places switched-off bots ahead of the vehicle, one per frame, and restarts the density ramp.
    // Both do nothing while the pool is still being built: the initialisation fills the road itself.
    Engine::Task<> SpawnAround(Vehicles::ISplinePlayerVehicle* vehicle);
    void DisableAllActiveBots();
    // PENDING(RealtimeRoom): TakeBotInstance (a bot and its InitialyzeOnPathParamSE), which adopts a bot
    // created by the room's master client, comes with the online room.

    void AddPlayerVehicle(Vehicles::ISplinePlayerVehicle* vehicle);
    bool RemovePlayerVehicle(Vehicles::ISplinePlayerVehicle* vehicle);

    // Each acts only on a change and then raises its event with the new state.
    void SetTrafficAppearState(bool enabled);
    void SetTrafficDissappearState(bool enabled);
    bool canTrafficAppear() const { return !m_disableTrafficSpawning; }
    bool canTrafficDissappear() const { return !m_disableTrafficDespawning; }

    // A uniformly chosen active bot; null when none is active.
    BotController* GetRandomActiveBot() const;
    // Switches every pooled bot's colliders off (or back on) and keeps the choice for bots made later.
    void DebugDisableAllColliders(bool disable);
    bool DisableCollidersOnSpawn() const { return m_disableCollidersOnSpawn; }

    // The density multiplier from the players' spread (two or more) or the time since the last fill.
    void RecalculateRealtimeBotMultiplier();

    // How far apart two distances along a looped path of that length are, the shorter way round.
    static float ClosestDistanceOnPath(float a, float b, float pathLength);
    // The same on this controller's road.
    float ClosestDistanceOnPath(float a, float b) const;

    bool flipDirection() const { return m_flipDirection; }
    void SetFlipDirection(bool value) { m_flipDirection = value; }
    bool ForcedNoEnableTraffic() const { return m_forcedNoEnableTraffic; }
    void SetForcedNoEnableTraffic(bool value) { m_forcedNoEnableTraffic = value; }

    RoadLayout* roadLayout() const { return m_layout.Get(); }
    // The holder's path; null without a holder or once it is gone.
    Engine::VertexPath* path() const;
    bool IsInitialized() const { return m_initialized; }
    const std::vector<Engine::Ref<BotController>>& botInstances() const { return m_botInstances; }
    int32_t activeBotCount() const { return m_activeBotCount; }
    int32_t scaledBotAmountPerPlayer() const { return m_scaledBotAmountPerPlayer; }
    float runtimeBotMultiplier() const { return m_runtimeBotMultiplier; }
    float botDirectionCoefficient() const { return m_botDirectionCoefficient; }
    const Quilo::UnorderedList<float>& playerToPlayerDistances() const { return m_playerToPlayerDistances; }

    void Update() override;
    void FixedUpdate() override;

protected:
    void OnInstanceAssigned() override;
    void OnInstanceDestroyed() override;

private:
    struct Placement {
        RoadLane lane;
        float distance = 0.0f;
        Engine::Vector3 position;
        Engine::Quaternion rotation;
        bool isReversed = false;
    };

    Engine::Task<> RunInitialize(std::vector<Vehicles::ISplinePlayerVehicle*> players,
                                 Common::PlayerProgress::RaceSettingsSE raceSettings);
    static Engine::Task<> AwaitInitialization(Engine::Task<> running);
    RoadLayout* ChooseLayout(bool reversedTraffic) const;
    int32_t PoolSize() const { return static_cast<int32_t>(m_botInstances.size()); }
    int32_t PlayerCount() const { return static_cast<int32_t>(m_playerVehicles.size()); }
    float PathLength() const;
    void DropLostPlayers();

    // False when no lane fits the drawn direction or the other one.
    bool ChooseLane(RoadLane& lane) const;
    // The pose on the lane at that distance and whether the bot's box there touches nothing on its spawn layers.
    bool TryPlacementAt(const BotController& bot, const RoadLane& lane, float distance, Placement& placement) const;
    void PlaceBot(BotController& bot, const Placement& placement);
    bool TryPlaceAhead(BotController& bot, float distance);
    void AddDirection(const BotController& bot, float sign);

    void TryDisableBot(int32_t index);
    bool IsNearbyPlayer(float distance) const;
    bool IsNearbyPlayerExept(float distance, int32_t playerIndex) const;
    void TryEnableBot();
    bool InitializeBotOnEdge(BotController& bot, int32_t playerIndex, float distance, float radius);
    void SwitchOff(BotController& bot);
    void SwitchOn(BotController& bot);
    void SwapBots(int32_t a, int32_t b);

    std::vector<Engine::Ref<Engine::Template>> m_botPrefabs;
    std::vector<Engine::Ref<BotController>> m_botInstances;  // the pool; the bot objects end with the scene
    std::vector<Engine::Ref<Vehicles::ISplinePlayerVehicle>> m_playerVehicles;
    Quilo::UnorderedList<float> m_playerToPlayerDistances{12};  // scratch, emptied after each use
    float m_runtimeBotMultiplier = 1.0f;
    float m_botDirectionCoefficient = 0.0f;  // active bots along the path minus those against it
    int32_t m_scaledBotAmountPerPlayer = 0;
    int32_t m_activeBotCount = 0;
    int32_t m_disableIndex = 0;
    int32_t m_changeLineIndex = 0;
    int64_t m_physicsStepCount = 0;  // bots move on every second physics step
    bool m_disableTrafficDespawning = false;
    bool m_disableTrafficSpawning = false;
    bool m_disableCollidersOnSpawn = false;
    bool m_poolBuilt = false;  // the pool exists; fills and resets may act
    bool m_initialized = false;
    Engine::Ref<RoadLayout> m_layout;
    float m_timeStart = 0.0f;  // scaled game time of the last fill
    Common::PlayerProgress::RaceSettingsSE m_raceSettings;
    Engine::Task<> m_initialization;  // the first Initialize, kept while it runs
};

}  // namespace Game::Scripts::Traffic
