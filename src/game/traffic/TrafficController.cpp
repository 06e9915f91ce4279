/*
 * Keeps a pool of traffic bots around the players on a looped road. Initialize chooses a layout,
 * loads the templates, builds the pool and places the first bots; Update and FixedUpdate do
 * nothing until it has finished. The pool is one list whose first m_activeBotCount entries are the
 * active bots, and switching a bot on or off swaps it across that border. Update casts, drives,
 * retires far bots and brings in new ones at the edge of a player's radius, while FixedUpdate
 * moves the cars. A running direction count steers the lane choice toward balance.
 */
#include "game/traffic/TrafficController.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/routines/Routine.h"
#include "engine/spline/PathHolder.h"
#include "engine/spline/VertexPath.h"
#include "game/assetsmanagement/AssetsList.h"
#include "game/assetsmanagement/IAssetProvider.h"
#include "game/common/GameContext.h"
#include "game/netcode/NetworkView.h"
#include "game/traffic/BotController.h"
#include "game/traffic/TrafficVehicle.h"
#include "game/vehicles/ISplinePlayerVehicle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "tavro/core/Utils.h"

namespace Game::Scripts::Traffic {

namespace {

// With a radius of 200 m a bot appears at 198 m, while TryDisableBot takes it away beyond 200 m.
// Starting at or past the radius could get it retired again right after its placement.
constexpr float kEdgeRadiusFactor = 0.99f;  // a new edge bot starts just inside the despawn distance
constexpr int32_t kSpawnFrameInterval = 10;
constexpr float kMinVelocity = 1e-5f;
constexpr float kMinSpawnProbability = 0.01f;
constexpr float kFullSpawnRateSpeed = 10.0f;  // compensated m/s

// A player without a config counts with a factor of 1, so its raw speed is used.
float SpeedCompensation(const Vehicles::ISplinePlayerVehicle& player) {
    const Vehicles::VehicleConfigBase* config = player.config();
    return config ? config->SpeedCompensationValue() : 1.0f;
}

}  // namespace

void TrafficController::OnInstanceAssigned() {
    m_botPrefabs.reserve(m_botsList ? m_botsList->Assets().size() : 0);
    m_playerVehicles.reserve(4);
}

void TrafficController::OnInstanceDestroyed() {
    for (const auto& ref : m_botInstances)
        if (BotController* bot = ref.Get()) Engine::Object::Destroy(bot);
}

// Distances outside [0, length) are wrapped first; without a length the plain gap is all there is.
float TrafficController::ClosestDistanceOnPath(float a, float b, float pathLength) {
    // The negated test also catches a NaN length. On a 1000 m loop, 950 and 30 have a plain gap of
    // 920, and the way across the seam, 80, is returned.
    if (!(pathLength > 0.0f)) return Engine::Mathf::Abs(a - b);
    const float gap =
        Engine::Mathf::Abs(Engine::Mathf::Repeat(a, pathLength) - Engine::Mathf::Repeat(b, pathLength));
    return Engine::Mathf::Min(gap, pathLength - gap);
}

float TrafficController::ClosestDistanceOnPath(float a, float b) const {
    return ClosestDistanceOnPath(a, b, PathLength());
}

// Looked up anew on each call and null once the holder is gone, so callers have to test it before
// use.
Engine::VertexPath* TrafficController::path() const {
    Engine::PathHolder* holder = m_pathHolder.Get();
    return holder ? &holder->Path() : nullptr;
}

float TrafficController::PathLength() const {
    const Engine::VertexPath* road = path();
    return road ? road->Length() : 0.0f;
}

// ---- Initialisation ----------------------------------------------------------------------------------

Engine::Task<> TrafficController::Initialize(std::vector<Vehicles::ISplinePlayerVehicle*> players,
                                             Common::PlayerProgress::RaceSettingsSE raceSettings) {
    // While a run is in progress, a second call only waits for it: its own players and settings
    // are dropped. After a failed run m_initialized is still false, so the next call starts over.
    if (m_initialization.IsValid() && !m_initialization.IsCompleted()) return AwaitInitialization(m_initialization);
    m_initialization = RunInitialize(std::move(players), raceSettings);
    return m_initialization;
}

// A task has one awaiter, so a later caller waits for the running one's end and takes over its outcome.
Engine::Task<> TrafficController::AwaitInitialization(Engine::Task<> running) {
    const auto ended = [running] { return running.IsCompleted(); };
    co_await Engine::WaitUntil(ended);
    running.Result();
}

// The first layout in list order wins. One reversed lane is enough for a layout to count as
// reversed, so without reversed traffic a layout must have none.
RoadLayout* TrafficController::ChooseLayout(bool reversedTraffic) const {
    for (const Engine::Ref<RoadLayout>& layout : m_layouts)
        if (layout && layout->Reversed() == reversedTraffic) return layout.Get();
    return nullptr;
}

Engine::Task<> TrafficController::RunInitialize(std::vector<Vehicles::ISplinePlayerVehicle*> players,
                                                Common::PlayerProgress::RaceSettingsSE raceSettings) {
    if (m_initialized) co_return;
    // This object and the first player can be destroyed while the coroutine is suspended. The
    // references notice that, so members are touched after a wait only once self has been tested.
    Engine::Ref<TrafficController> self(this);
    const Engine::Ref<Vehicles::ISplinePlayerVehicle> first(players.empty() ? nullptr : players.front());
    m_runtimeBotMultiplier = m_runtimeBotMultiplierMin;
    m_layout = ChooseLayout(raceSettings.ReversedTraffic);
    if (!m_layout)
        throw std::runtime_error(std::string("TrafficController: no road layout with") +
                                 (raceSettings.ReversedTraffic ? "" : "out") + " reversed lanes");
    // Restarts the ramp that a single player's bot multiplier follows. SpawnAround restarts it
    // again when it gets past its own checks.
    m_timeStart = Engine::Time::time();
    m_raceSettings = raceSettings;
    for (Vehicles::ISplinePlayerVehicle* player : players) AddPlayerVehicle(player);

    while (!Common::GameContext::HasInstance()) {
        co_await Engine::NextFrame{};
        if (!self) co_return;
    }

    m_botPrefabs.clear();
    if (m_botsList && !m_botsList->Assets().empty()) {
        auto* assets = Common::GameContext::AssetProvider();
        if (!assets) throw std::runtime_error("TrafficController: no asset provider");
        const std::vector<std::string>& paths = m_botsList->Assets();
        std::vector<Engine::Task<Engine::Template*>> loads;
        loads.reserve(paths.size());
        // All loads are requested before the first one is awaited, so they can overlap instead of
        // running one after the other. Awaiting them in list order keeps paths[i] the right name
        // for the error message.
        for (const std::string& path : paths) loads.push_back(assets->LoadAsset<Engine::Template>(path));
        for (size_t i = 0; i < loads.size(); ++i) {
            Engine::Template* loaded = co_await loads[i];
            if (!self) co_return;
            if (!loaded) throw std::runtime_error("TrafficController: no bot template '" + paths[i] + "'");
            m_botPrefabs.emplace_back(loaded);
        }
        // The pool takes templates round robin, so shuffling decides which ones get the extra
        // copies: 7 bots from 3 templates use them 3, 2 and 2 times.
        Tavro::Utils::ShuffleThis(m_botPrefabs);
    }

    // A default of 20 bots and a multiplier of 1.5 give 30 per player, and 4 players then make a
    // pool of 120. The pool is sized from the players known at this point; TryEnableBot later caps
    // its target at that size.
    m_scaledBotAmountPerPlayer =
        Engine::Mathf::RoundToInt(m_raceSettings.TrafficMultiplier * static_cast<float>(m_defaultBotAmount));
    const int32_t poolSize = m_scaledBotAmountPerPlayer * PlayerCount();
    if (poolSize > 0 && m_botPrefabs.empty()) throw std::runtime_error("TrafficController: no bot templates");

    if (Netcode::NetworkView::InRoom()) {
        // PENDING(RealtimeRoom): the master client creates the bots as networked objects; the others create none.
    } else {
        // One bot is made per frame, which spreads the cost of instantiating over the loading
        // time. The pool size was fixed before the loop, so a player added meanwhile does not
        // change it.
        for (int32_t i = 0; i < poolSize; ++i) {
            const Engine::Template* prefab = m_botPrefabs[static_cast<size_t>(i) % m_botPrefabs.size()].Get();
            Engine::GameObject* instance = prefab ? prefab->Instantiate() : nullptr;
            BotController* bot = instance ? instance->GetComponent<BotController>() : nullptr;
            if (!bot) {
                // No half pool stays behind for a later attempt.
                if (instance) Engine::Object::Destroy(instance);
                for (const auto& made : m_botInstances)
                    if (BotController* other = made.Get()) Engine::Object::Destroy(other->gameObject());
                m_botInstances.clear();
                if (!prefab) throw std::runtime_error("TrafficController: a bot template was unloaded");
                throw std::runtime_error("TrafficController: the template '" + prefab->Name() + "' holds no bot");
            }
            if (Engine::Transform* holder = m_holder.Get()) instance->transform()->SetParent(holder, false);
            // The bot gets its road and layout before its first SetState and long before a
            // placement can use them.
            bot->SetPath(path(), m_layout.Get());
            m_botInstances.emplace_back(bot);
            // Switched off, the driver too: only enabled drivers count as active.
            bot->SetEnabled(false);
            bot->SetState(false);
            co_await Engine::NextFrame{};
            if (!self) co_return;
        }
    }

    // Has to be set before the next calls, since both DisableAllActiveBots and SpawnAround return
    // at once without it.
    m_poolBuilt = true;
    DisableAllActiveBots();
    if (Vehicles::ISplinePlayerVehicle* vehicle = first.Get()) {
        co_await SpawnAround(vehicle);
        if (!self) co_return;
    }
    if (m_disableCollidersOnSpawn) DebugDisableAllColliders(true);
    // Set last, so the per-frame work cannot drive, retire or add bots while SpawnAround is still
    // filling the active part across several frames.
    m_initialized = true;
}

// ---- Players -----------------------------------------------------------------------------------------

void TrafficController::AddPlayerVehicle(Vehicles::ISplinePlayerVehicle* vehicle) {
    // Null and repeated vehicles are ignored. A vehicle listed twice would raise the player count,
    // and with it the pool size and the bot target, and would be drawn twice as often for edge
    // spawns.
    if (!vehicle) return;
    for (const auto& listed : m_playerVehicles)
        if (listed.Raw() == vehicle) return;
    m_playerVehicles.emplace_back(vehicle);
}

bool TrafficController::RemovePlayerVehicle(Vehicles::ISplinePlayerVehicle* vehicle) {
    for (auto it = m_playerVehicles.begin(); it != m_playerVehicles.end(); ++it)
        if (it->Raw() == vehicle) {
            m_playerVehicles.erase(it);
            return true;
        }
    return false;
}

// A destroyed vehicle (a bike whose rider left) no longer holds traffic around it.
void TrafficController::DropLostPlayers() {
    std::erase_if(m_playerVehicles, [](const auto& player) { return !player; });
}

bool TrafficController::IsNearbyPlayer(float distance) const { return IsNearbyPlayerExept(distance, -1); }

// An index outside the list tests every player.
bool TrafficController::IsNearbyPlayerExept(float distance, int32_t playerIndex) const {
    const float length = PathLength();
    for (int32_t i = 0; i < PlayerCount(); ++i) {
        if (i == playerIndex) continue;
        const Vehicles::ISplinePlayerVehicle* player = m_playerVehicles[static_cast<size_t>(i)].Get();
        // The distance is measured around the loop, so a bot just past the seam still counts as
        // near a player just before it. A distance of exactly the radius is near, and entries
        // whose vehicle is gone are skipped.
        if (player && ClosestDistanceOnPath(player->closestPoint().distance, distance, length) <= m_spawnRadius)
            return true;
    }
    return false;
}

// ---- Switches ----------------------------------------------------------------------------------------

void TrafficController::SetTrafficAppearState(bool enabled) {
    // Listeners hear of real changes only. Switching appearance off stops new bots, while the
    // active ones stay until despawning or DisableAllActiveBots takes them.
    if (canTrafficAppear() == enabled) return;
    m_disableTrafficSpawning = !enabled;
    trafficAppearStateChanged.Raise(enabled);
}

void TrafficController::SetTrafficDissappearState(bool enabled) {
    if (canTrafficDissappear() == enabled) return;
    m_disableTrafficDespawning = !enabled;
    trafficDissappearStateChanged.Raise(enabled);
}

BotController* TrafficController::GetRandomActiveBot() const {
    if (m_activeBotCount <= 0) return nullptr;
    // The active bots fill the front of the list, so a draw from 0 up to but not including the
    // count hits one of them. The result is still null if that bot has been destroyed.
    return m_botInstances[static_cast<size_t>(Engine::Random::Global().Range(0, m_activeBotCount))].Get();
}

// A bot's own switch turns its colliders back on, so the switched-off bots lose theirs again.
void TrafficController::DebugDisableAllColliders(bool disable) {
    for (int32_t i = 0; i < PoolSize(); ++i) {
        BotController* bot = m_botInstances[static_cast<size_t>(i)].Get();
        if (!bot) continue;
        bot->DebugDisableCollider(disable);
        if (i < m_activeBotCount) continue;
        for (const auto& collider : bot->m_colliders)
            if (Engine::Collider* c = collider.Get()) c->SetEnabled(false);
    }
    m_disableCollidersOnSpawn = disable;
}

// ---- Placement ---------------------------------------------------------------------------------------

// The drawn direction leans toward the under-represented one: with more bots along the path an
// against-the-path lane becomes likelier.
bool TrafficController::ChooseLane(RoadLane& lane) const {
    if (!m_layout) return false;
    const int32_t poolSize = PoolSize();
    const float balance = poolSize > 0 ? m_botDirectionCoefficient / static_cast<float>(poolSize) : 0.0f;
    // The comparison being true means against the path, whichever way the flip is set. In a pool
    // of 20 with 5 more bots along than against, the balance is 0.25 and the threshold drops to
    // 0.25, so three draws in four ask for a lane against the path. An even count gives equal
    // odds.
    const bool reversed = m_flipDirection != (Engine::Random::Global().Value() > 0.5f - balance);
    // A layout without lanes in the drawn direction falls back to the other one, so the choice
    // fails only when there is no lane at all.
    return m_layout->GetRandomLane(reversed, lane) || m_layout->GetRandomLane(!reversed, lane);
}

bool TrafficController::TryPlacementAt(const BotController& bot, const RoadLane& lane, float distance,
                                       Placement& placement) const {
    const TrafficVehicle* vehicle = bot.vehicle();
    const Engine::VertexPath* road = path();
    if (!vehicle || !road) return false;
    const Engine::PathPoint point = road->GetPathPointAtDistance(distance);
    // The flip swaps what the lanes' reversed flag means: unflipped, a reversed lane runs against
    // the path; flipped, it runs along it. InitializeBotOnEdge uses the same test, and the two
    // must agree or bots would appear on the wrong side for their heading.
    const bool along = lane.reversed == m_flipDirection;
    placement.lane = lane;
    placement.distance = point.distance;
    placement.position = SidewaysPosition(point, lane.offsetFromCenter);
    placement.rotation = Engine::Quaternion::LookRotation(along ? point.direction : -point.direction);
    placement.isReversed = !along;
    // The candidate pose, not the car's current one: the box is tested where the car will stand.
    const Engine::Vector3 center = placement.position + placement.rotation * vehicle->extentsOffset();
    // An overlap with anything in the spawn mask refuses the spot. The placement is already filled
    // in by then, so callers may use it only after a true result.
    return !Engine::Physics::CheckBox(center, vehicle->extents(), placement.rotation, bot.spawnMask());
}

void TrafficController::PlaceBot(BotController& bot, const Placement& placement) {
    bot.InitializeOnPath(placement.lane, placement.distance, placement.position, placement.rotation,
                         placement.isReversed);
}

// Along the path counts +1, against it -1; the placed vehicle's own direction decides, so a later flip of the
// lanes' meaning cannot unbalance the count.
void TrafficController::AddDirection(const BotController& bot, float sign) {
    const TrafficVehicle* vehicle = bot.vehicle();
    const bool along = vehicle ? vehicle->directionMultiplier() > 0.0f : true;
    // Each placement adds the bot's sign and SwitchOff takes the same sign away, so the sum stays
    // the surplus of bots along the path. It reads the direction from the vehicle, which is why
    // callers place the bot first.
    m_botDirectionCoefficient += along ? sign : -sign;
}

bool TrafficController::TryPlaceAhead(BotController& bot, float distance) {
    RoadLane lane;
    // The lane is drawn once and kept for all attempts; only the distance changes, between the
    // given point and one radius further along the path.
    if (!ChooseLane(lane)) return false;
    Placement placement;
    for (int32_t attempt = 0; attempt < m_maxBotPlacementAttempts; ++attempt) {
        const float offset = Engine::Random::Global().Range(0.0f, m_spawnRadius);
        if (!TryPlacementAt(bot, lane, distance + offset, placement)) continue;
        PlaceBot(bot, placement);
        AddDirection(bot, 1.0f);
        return true;
    }
    return false;
}

void TrafficController::SwitchOn(BotController& bot) {
    bot.SetEnabled(true);
    bot.SetState(true);
}

void TrafficController::SwitchOff(BotController& bot) {
    // Takes back what the placement counted, so it must run once per placed bot. A second call, or
    // one for a bot that was not placed, would tilt the lane choice for good.
    AddDirection(bot, -1.0f);
    bot.SetEnabled(false);
    bot.SetState(false);
}

void TrafficController::SwapBots(int32_t a, int32_t b) {
    std::swap(m_botInstances[static_cast<size_t>(a)], m_botInstances[static_cast<size_t>(b)]);
}

Engine::Task<> TrafficController::SpawnAround(Vehicles::ISplinePlayerVehicle* vehicle) {
    // Needs a built pool but not m_initialized, because RunInitialize calls it before setting that
    // flag.
    if (!m_poolBuilt || m_disableTrafficSpawning || m_forcedNoEnableTraffic || !vehicle) co_return;
    Engine::Ref<TrafficController> self(this);
    m_timeStart = Engine::Time::time();
    const float distance = vehicle->closestPoint().distance;
    // The failures are shared by the whole call and not reset for each bot, so a crowded road ends
    // it early. With 3 allowed, the third failed TryPlaceAhead stops it, and each of those has
    // already tried several spots.
    int32_t failuresLeft = m_failAttemts;
    int32_t budget = m_scaledBotAmountPerPlayer;
    // Evaluated anew before each bot, since the count and the multiplier may change during the
    // frame wait. The second condition keeps m_activeBotCount a valid index for the next bot.
    const auto wanted = [this] {
        return m_runtimeBotMultiplier * static_cast<float>(PoolSize()) > static_cast<float>(m_activeBotCount) &&
               m_activeBotCount < PoolSize();
    };
    while (budget > 0 && wanted()) {
        --budget;
        BotController* bot = m_botInstances[static_cast<size_t>(m_activeBotCount)].Get();
        if (!bot) co_return;
        while (!TryPlaceAhead(*bot, distance))
            if (--failuresLeft <= 0) co_return;
        // The bot already sits at the border of the active part, so raising the count takes it in
        // without a swap. This comes after the placement, so a failed one leaves the bot in the
        // inactive part.
        ++m_activeBotCount;
        SwitchOn(*bot);
        co_await Engine::NextFrame{};
        if (!self) co_return;
    }
}

void TrafficController::DisableAllActiveBots() {
    if (!m_poolBuilt) return;
    // No swaps are needed here: the whole active part goes dark and the count drops to 0
    // afterwards.
    for (int32_t i = 0; i < m_activeBotCount; ++i)
        if (BotController* bot = m_botInstances[static_cast<size_t>(i)].Get()) SwitchOff(*bot);
    m_activeBotCount = 0;
}

// ---- Each frame --------------------------------------------------------------------------------------

// Without a road (its holder is gone) the bots are left as they are: their cars hold the road too.
void TrafficController::Update() {
    if (!m_initialized || m_botInstances.empty() || !path()) return;
    DropLostPlayers();
    const int32_t n = m_activeBotCount;
    if (n >= 1) {
        // All bots cast before any is driven, so Simulate works from this frame's casts and the
        // lane change in between sees them too.
        for (int32_t i = 0; i < n; ++i)
            if (BotController* bot = m_botInstances[static_cast<size_t>(i)].Get(); bot && bot->Enabled())
                bot->ForwardCast();
        // A rotating index may point past a shrunk active part: that bot is switched off and lets the turn go.
        if (m_activeBotCount >= 1) {
            ENGINE_ASSERT(m_changeLineIndex >= 0 && m_changeLineIndex < PoolSize(), "the index stays in the pool");
            if (BotController* bot = m_botInstances[static_cast<size_t>(m_changeLineIndex)].Get())
                bot->TryChangeLane();
            // One bot gets a lane-change turn per frame, so with 20 active bots each one's turn
            // comes round every 20 frames. The enclosing check keeps the divisor above 0.
            m_changeLineIndex = (m_changeLineIndex + 1) % m_activeBotCount;
        }
        const float deltaTime = Engine::Time::DeltaTime();
        for (int32_t i = 0; i < n; ++i)
            if (BotController* bot = m_botInstances[static_cast<size_t>(i)].Get(); bot && bot->Enabled())
                bot->Simulate(deltaTime);
    }
    if (!m_forceNoDisableTraffic && !m_disableTrafficDespawning && m_activeBotCount >= 1) {
        // Tests one bot per frame. The count may reach 0 in this call, which is why the next line
        // checks it before taking the remainder.
        TryDisableBot(m_disableIndex);
        m_disableIndex = m_activeBotCount > 0 ? (m_disableIndex + 1) % m_activeBotCount : 0;
    }
    const bool spawnFrame = Engine::Time::FrameCount() % kSpawnFrameInterval == 0;
    // The multiplier is refreshed right before it is used, and at most one bot is added every
    // tenth frame.
    if (!m_forcedNoEnableTraffic && !m_disableTrafficSpawning && spawnFrame) {
        RecalculateRealtimeBotMultiplier();
        TryEnableBot();
    }
}

// Every second physics step with twice the step, counted in steps: frame parity would freeze or double the
// bots whenever frames and physics steps run at different rates.
void TrafficController::FixedUpdate() {
    if (!m_initialized || m_botInstances.empty() || !path()) return;
    // Steps 1, 3, 5 and so on do the work. With a fixed step of 0.02 s each of them advances the
    // cars by 0.04 s, so the total time stays right.
    if (++m_physicsStepCount % 2 == 0) return;
    const float deltaTime = 2.0f * Engine::Time::FixedDeltaTime();
    for (int32_t i = 0; i < m_activeBotCount; ++i) {
        BotController* bot = m_botInstances[static_cast<size_t>(i)].Get();
        TrafficVehicle* vehicle = bot && bot->Enabled() ? bot->vehicle() : nullptr;
        if (!vehicle) continue;
        vehicle->SamplePath();
        vehicle->UpdatePhysics(deltaTime);
    }
}

void TrafficController::TryDisableBot(int32_t index) {
    ENGINE_ASSERT(index >= 0 && index < PoolSize(), "the index stays in the pool");
    // The rotating index may point past a shrunk active part; a bot there is already off.
    if (index >= m_activeBotCount) return;
    BotController* bot = m_botInstances[static_cast<size_t>(index)].Get();
    if (!bot || !bot->Enabled()) return;
    const TrafficVehicle* vehicle = bot->vehicle();
    // A bot stays while at least one player is within the radius, not just the player it was
    // spawned for.
    if (vehicle && IsNearbyPlayer(vehicle->pathDistance())) return;
    SwitchOff(*bot);
    // The count drops first, so it then names the last active slot. With 5 active and index 1,
    // slots 1 and 4 change places: the retired bot lands just outside the active part and the
    // other four stay together at the front.
    --m_activeBotCount;
    SwapBots(index, m_activeBotCount);
}

// S sums n terms built from the players' pairwise looped distances, each capped at the radius; with all
// players a radius apart the multiplier reaches 1. With all on one spot it is 1/n + (n - 1)/n^2 for n <= 3 (the
// list runs out and the last term adds a whole radius) and 1/n from four players on (S stays 0).
void TrafficController::RecalculateRealtimeBotMultiplier() {
    const int32_t n = PlayerCount();
    if (n < 2) {
        // With a factor of 0.05 per second, a minimum of 0.2 and a maximum of 1, the multiplier is
        // 0.6 after 10 s and stays at 1 from 20 s on.
        const float ramp = Engine::Mathf::Clamp01((Engine::Time::time() - m_timeStart) * m_factorTrafficPerSecond);
        m_runtimeBotMultiplier =
            m_runtimeBotMultiplierMin + (m_runtimeBotMultiplierMax - m_runtimeBotMultiplierMin) * ramp;
        return;
    }
    // The radius is a divisor in the last formula, so it must not be 0.
    ENGINE_ASSERT(m_spawnRadius >= 10.0f, "the traffic radius is at least 10 m");
    const float length = PathLength();
    const float radius = m_spawnRadius;
    auto& list = m_playerToPlayerDistances;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j) {
            const auto* a = m_playerVehicles[static_cast<size_t>(i)].Get();
            const auto* b = m_playerVehicles[static_cast<size_t>(j)].Get();
            // A pair with a lost vehicle counts as a full radius apart. Four players give 6
            // entries.
            list.Add(a && b ? ClosestDistanceOnPath(a->closestPoint().distance, b->closestPoint().distance, length)
                            : radius);
        }
    // Removing the later index first keeps the earlier one in place (a removal moves the last entry into it).
    auto removeBoth = [&list](int32_t first, int32_t second) {
        if (first == second) {
            list.RemoveAt(first);
            return;
        }
        list.RemoveAt(Engine::Mathf::Max(first, second));
        list.RemoveAt(Engine::Mathf::Min(first, second));
    };

    int32_t smallest = 0;
    int32_t largest = 0;
    for (int32_t k = 1; k < list.Count(); ++k) {
        if (list[k] < list[smallest]) smallest = k;
        if (list[k] > list[largest]) largest = k;
    }
    // Two players have a single entry, which is both smallest and largest, so removeBoth takes it
    // out once.
    float sum = Engine::Mathf::Min(list[smallest], radius);
    removeBoth(smallest, largest);

    for (int32_t term = 1; term < n; ++term) {
        // Two players 100 m apart with a radius of 200 m reach this with an empty list: the sum is
        // 100 + 200 and the multiplier 0.5 + 0.5 * 300 / 400 = 0.875.
        if (list.Count() < 2) {
            sum += radius;
            if (list.Count() > 0) list.RemoveAt(0);
            continue;
        }
        int32_t minA = 0, maxA = 0;
        float minDiff = ClosestDistanceOnPath(list[0], list[1], length);
        float maxDiff = minDiff;
        for (int32_t a = 0; a < list.Count(); ++a)
            for (int32_t b = a + 1; b < list.Count(); ++b) {
                const float diff = ClosestDistanceOnPath(list[a], list[b], length);
                if (diff < minDiff) {
                    minDiff = diff;
                    // Only the first index of a pair is kept. One entry from the closest pair and
                    // one from the widest leave the list, or a single entry when both are the
                    // same.
                    minA = a;
                }
                if (diff > maxDiff) {
                    maxDiff = diff;
                    maxA = a;
                }
            }
        sum += Engine::Mathf::Min(minDiff, radius);
        removeBoth(minA, maxA);
    }
    // The list is a member that is filled from empty on each call, so it has to be left empty
    // here.
    list.ClearWithoutRescale();

    const float players = static_cast<float>(n);
    m_runtimeBotMultiplier = 1.0f / players + ((players - 1.0f) / players) * sum / (players * radius);
}

void TrafficController::TryEnableBot() {
    const int32_t poolSize = PoolSize();
    const int32_t players = PlayerCount();
    if (players == 0) return;
    const float target = m_runtimeBotMultiplier * static_cast<float>(players * m_scaledBotAmountPerPlayer);
    // Also guarantees that an inactive bot exists, so the draw below has a range that is not
    // empty. A multiplier of 0.875 with 2 players and 20 bots each aims at 35 active bots.
    if (Engine::Mathf::Min(target, static_cast<float>(poolSize)) <= static_cast<float>(m_activeBotCount)) return;
    const int32_t playerIndex = Engine::Random::Global().Range(0, players);
    const Vehicles::ISplinePlayerVehicle* player = m_playerVehicles[static_cast<size_t>(playerIndex)].Get();
    if (!player) return;
    const int32_t botIndex = Engine::Random::Global().Range(m_activeBotCount, poolSize);
    BotController* bot = m_botInstances[static_cast<size_t>(botIndex)].Get();
    if (!bot) return;
    if (!InitializeBotOnEdge(*bot, playerIndex, player->closestPoint().distance, kEdgeRadiusFactor * m_spawnRadius))
        return;
    SwitchOn(*bot);
    // The new bot trades places with the first inactive one, and the count then grows over it.
    // Raising the count first would make the swap target one slot too far.
    SwapBots(botIndex, m_activeBotCount);
    ++m_activeBotCount;
}

// Oncoming bots appear ahead of the player; same-direction bots ahead, or behind when their lane is faster.
bool TrafficController::InitializeBotOnEdge(BotController& bot, int32_t playerIndex, float distance, float radius) {
    RoadLane lane;
    const Engine::VertexPath* road = path();
    if (!ChooseLane(lane) || !road) return false;
    const Vehicles::ISplinePlayerVehicle* player = m_playerVehicles[static_cast<size_t>(playerIndex)].Get();
    if (!player) return false;
    const bool along = lane.reversed == m_flipDirection;

    const Engine::Vector3 velocity = player->velocity();
    // A nearly standing player has no usable heading. A zero vector makes b 0, and the choice
    // below then sends both kinds of bot toward the player.
    const Engine::Vector3 heading =
        velocity.Magnitude() < kMinVelocity ? Engine::Vector3::Zero() : velocity.Normalized();
    const float b = Engine::Vector3::Dot(heading, road->GetDirectionAtDistance(distance));
    const float compensatedSpeed = player->speed() * SpeedCompensation(*player);
    // The lane's minimum is in km/h, hence the factor 3.6: a compensated 20 m/s is 72 km/h, so a
    // lane starting at 80 is faster.
    const bool fasterLane = lane.speedRange.x > compensatedSpeed * 3.6f;
    float spawnDistance;
    // A faster lane starts its bot behind the player in the bot's own driving direction, so it
    // catches up. For a player riding against the path b is negative, and distance - radius then
    // lies ahead of them.
    if (along)
        spawnDistance = b <= 0.0f || fasterLane ? distance - radius : distance + radius;
    else
        spawnDistance = b >= 0.0f || fasterLane ? distance + radius : distance - radius;

    const float length = road->Length();
    // On a 1000 m road, 50 - 198 = -148 becomes 852.
    if (length > 0.0f) spawnDistance = Engine::Mathf::Repeat(spawnDistance, length);
    // The chosen player is left out because the spot lies at 0.99 of its radius and would
    // otherwise be refused as too near.
    if (IsNearbyPlayerExept(spawnDistance, playerIndex)) return false;
    // A standing player gets a bot in about 1 of 100 tries, one at 2 m/s in 1 of 5, and from 10
    // m/s on this draw no longer holds any back.
    const float probability =
        Engine::Mathf::Clamp(compensatedSpeed / kFullSpawnRateSpeed, kMinSpawnProbability, 1.0f);
    if (Engine::Random::Global().Value() > probability) return false;

    Placement placement;
    if (!TryPlacementAt(bot, lane, spawnDistance, placement)) return false;
    // Up to here a false result leaves the bot unplaced and the direction count unchanged; from
    // here on the placement is certain to be counted.
    PlaceBot(bot, placement);
    bot.InitializeRandomSpeed(player->speed());
    AddDirection(bot, 1.0f);
    return true;
}

}  // namespace Game::Scripts::Traffic
