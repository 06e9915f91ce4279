/*
 * Keeps a fixed set of cars moving between a pool and four lane lists around the player. Awake
 * makes the cars and pools them all. Each Update then drops destroyed cars, moves the spawn point,
 * pools cars that left the range and starts pooled ones where a lane has room. Spawning and
 * despawning look only at the two ends of a lane list, so they depend on its rearmost-to-frontmost
 * order, which each insertion has to keep. Restart empties the lanes, refills them around the
 * player and starts the lane-change timer.
 */
#include "game/oldtraffic/Traffic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/spline/PathHolder.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressSE.h"
#include "game/oldtraffic/Bot.h"
#include "game/vehicles/PlayerController.h"

namespace Game::Scripts::OldTraffic {

namespace {

constexpr float kSpawnBack = 10.0f;        // metres behind the spawn point that a car starts
constexpr float kLineChangeReach = 70.0f;  // no lane change this near the spawn point
constexpr int32_t kRestartPickFrom = 14;  // Restart picks among the first pooled cars

int32_t RandomInt(int32_t min, int32_t max) { return Engine::Random::Global().Range(min, max); }

void Forget(std::vector<Engine::Ref<Bot>>& list, const Bot* bot) {
    auto it = std::find_if(list.begin(), list.end(), [bot](const Engine::Ref<Bot>& r) { return r.Raw() == bot; });
    if (it != list.end()) list.erase(it);
}

bool Holds(const std::vector<Engine::Ref<Bot>>& list, const Bot* bot) {
    return std::any_of(list.begin(), list.end(), [bot](const Engine::Ref<Bot>& r) { return r.Raw() == bot; });
}

}  // namespace

float Traffic::LoopedDelta(float a, float b, float pathLength, bool closed) {
    const float d = a - b;
    // The negated test also catches a zero or NaN length, for which fmod has no usable result.
    if (!closed || !(pathLength > 0.0f)) return d;
    // fmod keeps the sign of d, so both sides need folding. On a 1000 m loop, a = 10 and b = 990
    // give -980, which becomes +20: a is 20 m ahead, across the seam. Exactly half a lap comes out
    // positive from either side.
    float wrapped = std::fmod(d, pathLength);
    if (wrapped > pathLength * 0.5f) wrapped -= pathLength;
    else if (wrapped <= -pathLength * 0.5f) wrapped += pathLength;
    return wrapped;
}

float Traffic::PathLength() const {
    const Engine::PathHolder* holder = path.Get();
    return holder ? holder->Path().Length() : 0.0f;
}

float Traffic::Delta(float a, float b) const {
    const Engine::PathHolder* holder = path.Get();
    return LoopedDelta(a, b, PathLength(), holder && holder->Path().IsClosed());
}

bool Traffic::IsAhead(float a, float b) const { return Delta(a, b) > 0.0f; }

void Traffic::Awake() {
    if (Common::GameContext::HasInstance())
        if (const auto* progress = Common::GameContext::Progress())
            m_twoWayMode = progress->GameSettings.ReversedTraffic;
    // A path set beforehand is kept; otherwise one of the two roads is drawn at random and the
    // other is switched off.
    if (!path) {
        if (pathOrig && pathFlip) {
            const bool original = RandomInt(0, 2) == 0;
            path = original ? pathOrig : pathFlip;
            (original ? pathOrig : pathFlip)->gameObject()->SetActive(true);
            (original ? pathFlip : pathOrig)->gameObject()->SetActive(false);
        } else {
            Engine::Log::Error("Traffic: no road path (set path, or pathOrig and pathFlip); no car will run", this);
        }
    }
    for (auto& lane : roadLines) lane.clear();
    trafficDistPos = {0.0f};

    // botsAmount is an index, so 9 asks for ten cars and -1 for none. The 64-bit sum keeps the
    // largest int32 value from overflowing before the count is capped to the templates at hand.
    const int64_t wanted = static_cast<int64_t>(botsAmount) + 1;
    int64_t count = std::max<int64_t>(wanted, 0);
    if (count > static_cast<int64_t>(_srcBots.size())) {
        count = static_cast<int64_t>(_srcBots.size());
        Engine::Log::Error("Traffic: botsAmount " + std::to_string(botsAmount) + " asks for " + std::to_string(wanted) +
                               " cars but _srcBots holds " + std::to_string(_srcBots.size()) + "; making " +
                               std::to_string(count),
                           this);
    }
    for (int64_t i = 0; i < count; ++i) {
        const Engine::Template* source = _srcBots[static_cast<size_t>(i)];
        Engine::GameObject* car = source ? source->Instantiate() : nullptr;
        Bot* bot = car ? car->GetComponent<Bot>() : nullptr;
        if (!bot) {
            Engine::Log::Error("Traffic: _srcBots entry " + std::to_string(i) + " makes no Bot; skipped", this);
            continue;
        }
        bot->traffic = this;
        trafficCars.push_back(bot);
    }
    // The pool starts as a copy of the full list. Cars later move between pool and lanes, while
    // trafficCars keeps listing them wherever they are.
    pool = trafficCars;
    isInitialized = true;
}

void Traffic::DropDestroyedCars() {
    auto dead = [](const Engine::Ref<Bot>& r) { return !r; };
    std::erase_if(trafficCars, dead);
    std::erase_if(pool, dead);
    for (auto& lane : roadLines) std::erase_if(lane, dead);
}

void Traffic::Update() {
    if (!isInitialized) return;
    // Has to come first: the steps below dereference lane entries without a null check.
    DropDestroyedCars();
    UpdateSpawnPoint();
    if (!path) return;
    if (TwoWayMode())
        TwoWayStep();
    else
        OneWayStep();
}

void Traffic::UpdateSpawnPoint() {
    const Engine::PathHolder* holder = path.Get();
    Vehicles::PlayerController* controller = _playerController.Get();
    if (!holder || !controller) return;
    // The sum may run past the end of a closed path. That does no harm, as positions are compared
    // through Delta, which wraps.
    if (const auto* vehicle = controller->vehicle())
        trafficDistPos[0] = holder->Path().FastClosestDistance(vehicle->transform()->Position()).distance + kSpawnAhead;
}

void Traffic::PoolAndStop(Bot* bot, int32_t lane) {
    // A car listed twice in the pool could be started in two lanes at once, hence the check.
    if (!Holds(pool, bot)) pool.push_back(bot);
    bot->StopBot();
    RemoveBotFromLineList(bot, lane);
}

// Pools at most one car from each end of each lane per call, so a longer backlog clears over
// several frames. The frontmost goes once it is beyond the spawn point, the rearmost once it is
// more than behindLimit behind it. As that point lies 200 m ahead of the player, a limit of 300
// means about 100 m behind the player.
void Traffic::DespawnOutOfRange(float behindLimit) {
    const float spawn = trafficDistPos[0];
    for (int32_t j = 0; j < kLaneCount; ++j) {
        auto& lane = roadLines[static_cast<size_t>(j)];
        if (!lane.empty() && IsAhead(lane.back()->closestDistance.distance, spawn)) PoolAndStop(lane.back().Get(), j);
        // Emptiness is tested again because the line above may have pooled the lane's only car.
        if (!lane.empty() && Delta(spawn, lane.front()->closestDistance.distance) > behindLimit)
            PoolAndStop(lane.front().Get(), j);
    }
}

Bot* Traffic::RandomPooledBot() const {
    if (pool.empty()) return nullptr;
    return pool[static_cast<size_t>(RandomInt(0, static_cast<int32_t>(pool.size())))].Get();
}

// Eight draws in ten give a short gap. With trafficAmountF at 30 the short range runs from 20 to
// 70 and the long one from 70 to 170, so a higher value makes traffic denser.
float Traffic::RandomGap() const {
    if (RandomInt(0, 10) < 8) return static_cast<float>(RandomInt(20, 100 - trafficAmountF));
    return static_cast<float>(RandomInt(100 - trafficAmountF, 200 - trafficAmountF));
}

// Appending keeps the lane sorted only because callers first check that the lane is empty or that
// its frontmost car is far enough behind. The start lies 10 m short of the spawn point, so the new
// car does not at once count as out of range. In two-way mode lanes 0 and 1 run reversed.
void Traffic::AddBotToPath(Bot* bot, int32_t lane) {
    const size_t j = static_cast<size_t>(lane);
    Forget(pool, bot);
    roadLines[j].push_back(bot);
    bot->StartBot(trafficDistPos[0] - kSpawnBack, lines[j], avSpeed[j], path.Get(), TwoWayMode() && lane < 2);
    randLineDist[j] = RandomGap();
}

void Traffic::OneWayStep() {
    DespawnOutOfRange(300.0f);
    if (noTraffic || !isSpawnAllowed) return;
    const float spawn = trafficDistPos[0];
    for (int32_t j = 0; j < kLaneCount; ++j) {
        // Drawn anew for each lane, since AddBotToPath takes the chosen car out of the pool.
        Bot* candidate = RandomPooledBot();
        if (!candidate) continue;
        const auto& lane = roadLines[static_cast<size_t>(j)];
        if (lane.empty()) {
            AddBotToPath(candidate, j);
            continue;
        }
        const Bot& front = *lane.back();
        // Compares the new car's rear, less the lane's gap, with the nose of the frontmost car.
        // With the spawn point at 1000, a gap of 40 and a backSize of 2, the left side is 948, so
        // a car whose nose is at 942 leaves room and one at 950 does not.
        if (IsAhead(spawn - kSpawnBack - randLineDist[static_cast<size_t>(j)] - candidate->backSize,
                    front.closestDistance.distance + front.frontSize))
            AddBotToPath(candidate, j);
    }
}

void Traffic::TwoWayStep() {
    DespawnOutOfRange(350.0f);
    if (noTraffic || !isSpawnAllowed) return;
    const float spawn = trafficDistPos[0];
    for (int32_t j = 0; j < kLaneCount; ++j) {
        Bot* candidate = RandomPooledBot();
        if (!candidate) break;
        const auto& lane = roadLines[static_cast<size_t>(j)];
        if (lane.empty()) {
            AddBotToPath(candidate, j);
            continue;
        }
        // Caps a two-way lane at three cars, whatever room is left.
        if (lane.size() > 2) continue;
        // Oncoming cars face down the path, so their sizes swap ends and they keep a wider margin.
        const bool oncoming = j < 2;
        const Bot& front = *lane.back();
        const float margin = oncoming ? 20.0f : 10.0f;
        const float own = oncoming ? candidate->frontSize : candidate->backSize;
        const float theirs = oncoming ? front.backSize : front.frontSize;
        if (IsAhead(spawn - margin - randLineDist[static_cast<size_t>(j)] - own,
                    front.closestDistance.distance + theirs + margin))
            AddBotToPath(candidate, j);
    }
}

void Traffic::Restart() {
    DropDestroyedCars();
    UpdateSpawnPoint();
    noTraffic = false;
    for (int32_t j = 0; j < kLaneCount; ++j) {
        auto& lane = roadLines[static_cast<size_t>(j)];
        for (auto& bot : lane) {
            if (!Holds(pool, bot.Get())) pool.push_back(bot);
            bot->StopBot();
        }
        // Cleared in one go after the loop, since erasing car by car would invalidate the
        // iteration over the lane.
        lane.clear();
    }
    const float spawn = trafficDistPos[0];
    for (int32_t j = 0; j < kLaneCount; ++j) {
        const size_t lane = static_cast<size_t>(j);
        if (pool.empty()) continue;
        // Metres ahead of the player. Cars are placed at growing x until it reaches 200, the spawn
        // point. Lanes fill in order, so a small pool may run out and leave the later ones empty.
        int32_t x = RandomInt(20, 60);
        while (!pool.empty()) {
            const int32_t pickFrom = std::min(static_cast<int32_t>(pool.size()), kRestartPickFrom);
            const size_t pick = static_cast<size_t>(RandomInt(0, pickFrom));
            Bot* bot = pool[pick].Get();
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
            const float at = static_cast<float>(x) + spawn - kSpawnAhead;
            InsertBotToLineList(bot, at, j);
            bot->StartBot(at, lines[lane], avSpeed[lane], path.Get(), TwoWayMode() && j < 2);
            x += RandomInt(20, 100 - trafficAmountF);
            if (x >= 200) break;
        }
        randLineDist[lane] = static_cast<float>(RandomInt(20, 100 - trafficAmountF));
    }
    // Stops the previous timer first, or each restart would add another one running alongside.
    StopRoutine(m_lineChangeTimer);
    m_lineChangeTimer = StartRoutine(LineChangeTimer());
}

Engine::Routine Traffic::LineChangeTimer() {
    for (;;) {
        co_await Engine::WaitSeconds(3.0);
        RandomLineChange();
    }
}

void Traffic::RandomLineChange() {
    if (trafficCars.empty()) return;
    // Draws from all cars, so the pick may be one that is sitting in the pool.
    if (Bot* bot = trafficCars[static_cast<size_t>(RandomInt(0, static_cast<int32_t>(trafficCars.size())))].Get())
        bot->ChangeLine();
}

// Takes the position as an argument because Restart inserts a car before calling StartBot on it.
void Traffic::InsertBotToLineList(Bot* bot, float distance, int32_t lane) {
    ENGINE_ASSERT(lane >= 0 && lane < kLaneCount, "lane index in range");
    if (lane < 0 || lane >= kLaneCount) return;
    auto& list = roadLines[static_cast<size_t>(lane)];
    // From the front: past every car the new one is not ahead of.
    size_t at = list.size();
    while (at > 0 && !IsAhead(distance, list[at - 1]->closestDistance.distance)) --at;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), bot);
}

void Traffic::RemoveBotFromLineList(Bot* bot, int32_t lane) {
    ENGINE_ASSERT(lane >= 0 && lane < kLaneCount, "lane index in range");
    if (lane < 0 || lane >= kLaneCount) return;
    Forget(roadLines[static_cast<size_t>(lane)], bot);
}

// Says whether a car spanning back to front fits into the lane. A lane index out of range gives
// false, so callers may probe beyond the outer lanes.
bool Traffic::CouldChangeLine(float front, float back, float speed, int32_t lane) const {
    if (lane < 0 || lane >= kLaneCount) return false;
    if (IsAhead(front, trafficDistPos[0] - kLineChangeReach)) return false;
    // Everything is measured from our rear along the loop.
    const float ownFront = Delta(front, back);
    for (const auto& ref : roadLines[static_cast<size_t>(lane)]) {
        const Bot* other = ref.Get();
        if (!other) continue;
        const float theirFront = Delta(other->closestDistance.distance + other->frontSize, back);
        const float theirBack = Delta(other->closestDistance.distance - other->backSize, back);
        // The speed difference in km/h serves directly as metres of clearance, held between 10 and
        // 25. At our 60 against their 80, with a 4 m car, the blocked band runs from -20 to 14:
        // more room is kept behind us for a faster car.
        const float low = -Engine::Mathf::Clamp(other->speed - speed, 10.0f, 25.0f);
        const float high = ownFront + Engine::Mathf::Clamp(speed - other->speed, 10.0f, 25.0f);
        auto inside = [&](float x) { return x > low && x < high; };
        // The last test catches a vehicle so long that both its ends lie outside the band while it
        // covers us entirely.
        if (inside(theirFront) || inside(theirBack) || (ownFront < theirFront && 0.0f > theirBack)) return false;
    }
    return true;
}

bool Traffic::isFlipped() const { return path && path == pathFlip; }

void Traffic::FlipDirection() {
    Engine::PathHolder* chosen = isFlipped() ? pathOrig.Get() : pathFlip.Get();
    if (!chosen) {
        Engine::Log::Error("Traffic: FlipDirection needs both pathOrig and pathFlip", this);
        return;
    }
    path = chosen;
    chosen->gameObject()->SetActive(true);
}

// Refuses positions from the spawn point back to 300 m behind it, both ends included. With the
// point at 1000, 800 is refused while 1100 and 650 are accepted.
bool Traffic::canSpawnTraffic(float distance) const {
    const float behind = Delta(trafficDistPos[0], distance);
    return !(behind >= 0.0f && behind <= 300.0f);
}

}  // namespace Game::Scripts::OldTraffic
