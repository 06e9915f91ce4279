#pragma once
#include <string>
#include <string_view>

#include "content/ride/RideRecorder.h"
#include "content/ride/RideScript.h"
#include "engine/core/Ref.h"
#include "engine/events/Action.h"
#include "engine/input/InputReplay.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneManager.h"

namespace Content::Ride {

class RideTapper;
class RoadFollowDriver;

// A scripted ride on a road scene: once a scene with a road path and a bike is active (on a race scene, once
// its level has spawned the bike), the script's replay starts, its follow and tap goals act, and the ride is
// recorded.
class HeadlessRide {
public:
    HeadlessRide();
    ~HeadlessRide();
    HeadlessRide(const HeadlessRide&) = delete;
    HeadlessRide& operator=(const HeadlessRide&) = delete;

    bool LoadScript(std::string_view text, std::string& error);
    bool LoadScriptFile(const std::string& path, std::string& error);
    // Attaches to the active scene now; false when it has no road or no bike yet.
    bool Attach();
    // Attaches when a scene of that name loads.
    void AttachOnLoad(std::string sceneName);

    bool Attached() const { return static_cast<bool>(recorder_); }
    // The ride so far; an empty report before it is attached.
    RideReport Report() const;
    // The report's lines for the headless run's output.
    std::string Describe() const;

private:
    void OnSceneLoaded(Engine::Scene scene, Engine::LoadSceneMode mode);

    RideScript script_;
    Engine::InputReplay replay_;
    Engine::Ref<RideRecorder> recorder_;
    Engine::Ref<RoadFollowDriver> driver_;
    Engine::Ref<RideTapper> tapper_;
    std::string sceneName_;
    Engine::Action<Engine::Scene, Engine::LoadSceneMode> onLoaded_;
};

}  // namespace Content::Ride
