#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace Engine {
class PathHolder;
class Template;
}  // namespace Engine

namespace Game::Scripts::Vehicles {
class PlayerController;
}

namespace Game::Scripts::OldTraffic {

class Bot;

// The older traffic: four lane lists of bot cars around one player, spawned near a point 200 m ahead of the
// player and pooled once they leave its range. Distances are along the looped road path, lanes are lateral
// values from it.
class Traffic : public Engine::Behaviour {
public:
    static constexpr int kLaneCount = 4;
    static constexpr float kSpawnAhead = 200.0f;

    // Editor fields.
    int32_t botsAmount = 0;  // the highest index of _srcBots to instantiate
    bool noTraffic = false;
    bool isSpawnAllowed = true;
    std::array<float, kLaneCount> avSpeed{};       // km/h per lane
    std::array<float, kLaneCount> lines{};         // lateral value per lane
    std::array<float, kLaneCount> randLineDist{};  // metres: the lane's gap before its next spawn
    Engine::Ref<Engine::PathHolder> path;
    Engine::Ref<Engine::PathHolder> pathOrig;
    Engine::Ref<Engine::PathHolder> pathFlip;
    int32_t trafficAmountF = 0;  // taken off the gap ranges
    std::vector<const Engine::Template*> _srcBots;  // each root carries a Bot
    Engine::Ref<Vehicles::PlayerController> _playerController;

    std::vector<Engine::Ref<Bot>> trafficCars;
    std::vector<Engine::Ref<Bot>> pool;
    std::array<std::vector<Engine::Ref<Bot>>, kLaneCount> roadLines;  // each ordered rearmost to frontmost
    std::array<float, 1> trafficDistPos{};                            // the spawn point
    bool isInitialized = false;

    bool TwoWayMode() const { return m_twoWayMode; }
    void SetTwoWayMode(bool value) { m_twoWayMode = value; }

    void Restart();
    void InsertBotToLineList(Bot* bot, float distance, int32_t lane);
    void RemoveBotFromLineList(Bot* bot, int32_t lane);
    bool CouldChangeLine(float front, float back, float speed, int32_t lane) const;
    void RandomLineChange();
    void FlipDirection();
    bool isFlipped() const;
    bool canSpawnTraffic(float distance) const;

    float PathLength() const;
    // a - b on the loop, within half a lap either way; the plain difference on an open path.
    static float LoopedDelta(float a, float b, float pathLength, bool closed = true);
    bool IsAhead(float a, float b) const;  // a lies ahead of b on the road path
    float Delta(float a, float b) const;   // LoopedDelta on the road path

    void Awake() override;
    void Update() override;

private:
    // Cars are scene objects; one destroyed from outside drops out of the lists.
    void DropDestroyedCars();
    void UpdateSpawnPoint();
    void DespawnOutOfRange(float behindLimit);
    void OneWayStep();
    void TwoWayStep();
    void PoolAndStop(Bot* bot, int32_t lane);
    void AddBotToPath(Bot* bot, int32_t lane);
    Bot* RandomPooledBot() const;
    float RandomGap() const;
    Engine::Routine LineChangeTimer();

    bool m_twoWayMode = false;
    Engine::RoutineHandle m_lineChangeTimer;
};

}  // namespace Game::Scripts::OldTraffic
