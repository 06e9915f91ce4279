#include "content/ride/HeadlessRide.h"

#include <cstdio>
#include <utility>

#include "content/ride/RoadFollowDriver.h"
#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "engine/spline/PathHolder.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"

namespace Content::Ride {
namespace {

template <class T>
T* FindInScene(Engine::Scene scene) {
    for (auto* root : scene.GetRootGameObjects())
        if (auto* found = root->GetComponentInChildren<T>()) return found;
    return nullptr;
}

}  // namespace

HeadlessRide::HeadlessRide()
    : onLoaded_([this](Engine::Scene scene, Engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); }) {}

HeadlessRide::~HeadlessRide() {
    if (!sceneName_.empty()) Engine::SceneManager::sceneLoaded().Remove(onLoaded_);
}

bool HeadlessRide::LoadScript(std::string_view text, std::string& error) {
    RideScript script;
    if (!RideScript::Parse(text, script, error)) return false;
    if (!replay_.Parse(script.replayText, error)) return false;
    script_ = std::move(script);
    return true;
}

bool HeadlessRide::LoadScriptFile(const std::string& path, std::string& error) {
    auto text = Engine::Files::ReadAllText(path);
    if (!text) {
        error = "cannot read '" + path + "'";
        return false;
    }
    if (LoadScript(*text, error)) return true;
    error = path + ": " + error;
    return false;
}

bool HeadlessRide::Attach() {
    Engine::Scene scene = Engine::SceneManager::GetActiveScene();
    auto* road = FindInScene<Engine::PathHolder>(scene);
    auto* bike = FindInScene<Game::Scripts::Vehicles::SplinePlayerMotorcycle>(scene);
    if (!road || !bike) return false;
    auto* ride = Engine::GameObject::Create("Ride");
    driver_ = ride->AddComponent<RoadFollowDriver>();
    driver_->Setup(bike->transform(), road, script_.follow);
    recorder_ = ride->AddComponent<RideRecorder>();
    recorder_->Setup(bike, road);
    replay_.Start();
    return true;
}

void HeadlessRide::AttachOnLoad(std::string sceneName) {
    if (sceneName_.empty()) Engine::SceneManager::sceneLoaded().Add(onLoaded_);
    sceneName_ = std::move(sceneName);
}

void HeadlessRide::OnSceneLoaded(Engine::Scene scene, Engine::LoadSceneMode) {
    if (scene.Name() != sceneName_ || Attached()) return;
    Engine::SceneManager::SetActiveScene(scene);
    if (!Attach()) Engine::Log::Error("HeadlessRide: scene '" + sceneName_ + "' has no road path or no bike");
}

RideReport HeadlessRide::Report() const { return recorder_ ? recorder_->Report() : RideReport{}; }

std::string HeadlessRide::Describe() const {
    if (!Attached()) return "  ride:            none (no road scene with a bike became active)\n";
    const RideReport report = Report();
    std::string gears;
    for (int32_t gear : report.gears) gears += (gears.empty() ? "" : " ") + std::to_string(gear);
    char text[512];
    std::snprintf(text, sizeof text,
                  "  ride:            %.1f s\n"
                  "    distance:      %.0f m along the road\n"
                  "    top speed:     %.1f km/h\n"
                  "    gears used:    %s\n"
                  "    laps:          %d\n"
                  "    crashed:       %s\n",
                  static_cast<double>(report.seconds), static_cast<double>(report.distance),
                  static_cast<double>(report.topSpeedKmh), gears.empty() ? "none" : gears.c_str(), report.laps,
                  report.crashed ? ("yes, at " + std::to_string(static_cast<int>(report.crashedAt)) + " s").c_str() : "no");
    return text;
}

}  // namespace Content::Ride
