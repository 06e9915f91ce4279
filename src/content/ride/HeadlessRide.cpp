/*
 * Runs a scripted ride from parsing to printed summary. LoadScript splits the text into goals and
 * replay lines, and has to come before attaching, since Attach hands those goals to the new
 * components. Attach can be called directly, or through AttachOnLoad, which waits for the named
 * scene and, where a level exists but has no bike yet, retries every frame. The recorder reference
 * set by Attach doubles as the mark that the ride is attached, and Report and Describe read from
 * it.
 */
#include "content/ride/HeadlessRide.h"

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "content/ride/RideTapper.h"
#include "content/ride/RoadFollowDriver.h"
#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "engine/spline/PathHolder.h"
#include "game/levels/LevelController.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"

namespace Content::Ride {
namespace {

// Returns the first match in root order, so with several roads or bikes in a scene the earliest
// root wins; null when no root has one.
template <class T>
T* FindInScene(Engine::Scene scene) {
    for (auto* root : scene.GetRootGameObjects())
        if (auto* found = root->GetComponentInChildren<T>()) return found;
    return nullptr;
}

// Tries to attach every frame until it succeeds or its scene ends.
class AttachWhenReady final : public Engine::Behaviour {
public:
    // Returns true once attached, which ends the retries by destroying the waiter's own object.
    // The waiter belongs to its scene, so an unfinished wait goes away with it.
    std::function<bool()> attach;
    void Update() override {
        if (attach && attach()) Destroy(gameObject());
    }
};

}  // namespace

// The action captures this, so the subscription must not outlive the object.
HeadlessRide::HeadlessRide()
    : onLoaded_([this](Engine::Scene scene, Engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); }) {}

// A non-empty scene name is the sign that AttachOnLoad subscribed, so nothing is removed when it
// was never called.
HeadlessRide::~HeadlessRide() {
    if (!sceneName_.empty()) Engine::SceneManager::sceneLoaded().Remove(onLoaded_);
}

// The ride script goes first because it leaves the text that the replay parser reads. Both must
// succeed before script_ is replaced, so a failure in either keeps the earlier goals.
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

// On a race scene the bike is the level's active player; it exists once the level has started.
bool HeadlessRide::Attach() {
    Engine::Scene scene = Engine::SceneManager::GetActiveScene();
    auto* road = FindInScene<Engine::PathHolder>(scene);
    Game::Scripts::Vehicles::SplinePlayerMotorcycle* bike = nullptr;
    // With a level present there is no fallback to searching the scene: the bike stays null until
    // the active player is a SplinePlayerMotorcycle, and the caller has to try again.
    if (auto* level = Game::Scripts::Levels::LevelController::Instance())
        bike = dynamic_cast<Game::Scripts::Vehicles::SplinePlayerMotorcycle*>(level->GetActivePlayer());
    else
        bike = FindInScene<Game::Scripts::Vehicles::SplinePlayerMotorcycle>(scene);
    // This check comes before anything is created, so a failed try leaves no half-built ride
    // behind and can be repeated every frame.
    if (!road || !bike) return false;
    auto* ride = Engine::GameObject::Create("Ride");
    driver_ = ride->AddComponent<RoadFollowDriver>();
    driver_->Setup(bike->transform(), road, script_.follow);
    recorder_ = ride->AddComponent<RideRecorder>();
    recorder_->Setup(bike, road);
    tapper_ = ride->AddComponent<RideTapper>();
    tapper_->Setup(script_.taps);
    // The driver and the tapper note their start times in Setup, so starting the replay in the
    // same call gives goals and replay a common zero.
    replay_.Start();
    return true;
}

void HeadlessRide::AttachOnLoad(std::string sceneName) {
    // Subscribes on the first call only; a later call just changes the name to wait for, so one
    // load is not handled twice.
    if (sceneName_.empty()) Engine::SceneManager::sceneLoaded().Add(onLoaded_);
    sceneName_ = std::move(sceneName);
}

void HeadlessRide::OnSceneLoaded(Engine::Scene scene, Engine::LoadSceneMode) {
    // Once attached, further loads of the same scene leave the running ride alone.
    if (scene.Name() != sceneName_ || Attached()) return;
    // Attach searches the active scene, so the loaded one has to be made active first.
    Engine::SceneManager::SetActiveScene(scene);
    if (Attach()) return;
    // Without a level the bike would have to be in the scene already, so waiting is pointless and
    // the failure is logged.
    if (!Game::Scripts::Levels::LevelController::Instance()) {
        Engine::Log::Error("HeadlessRide: scene '" + sceneName_ + "' has no road path or no bike");
        return;
    }
    // A race: the ride starts with the level's start sequence's bike.
    auto* waiter = Engine::GameObject::Create("RideStart")->AddComponent<AttachWhenReady>();
    waiter->attach = [this] { return Attach(); };
}

RideReport HeadlessRide::Report() const { return recorder_ ? recorder_->Report() : RideReport{}; }

std::string HeadlessRide::Describe() const {
    if (!Attached()) return "  ride:            none (no road scene with a bike became active)\n";
    const RideReport report = Report();
    std::string gears;
    // The gears come from a set, so they print once each in ascending order, such as "1 2 3".
    for (int32_t gear : report.gears) gears += (gears.empty() ? "" : " ") + std::to_string(gear);
    char text[1024];
    int n = std::snprintf(text, sizeof text,
                  "  ride:            %.1f s\n"
                  "    distance:      %.0f m along the road\n"
                  "    top speed:     %.1f km/h\n"
                  "    gears used:    %s\n"
                  "    laps:          %d\n"
                  "    crashed:       %s\n",
                  static_cast<double>(report.seconds), static_cast<double>(report.distance),
                  static_cast<double>(report.topSpeedKmh), gears.empty() ? "none" : gears.c_str(), report.laps,
                  report.crashed ? ("yes, at " + std::to_string(static_cast<int>(report.crashedAt)) + " s").c_str() : "no");
    // snprintf returns the length it wanted to write, not what fitted. The race lines are appended
    // only if the first part fitted, as otherwise text + n would point past the buffer and the
    // remaining size would wrap round.
    if (const auto& race = report.race; race && n > 0 && static_cast<size_t>(n) < sizeof text) {
        const std::string panel =
            race->restartPanelShown ? "shown at " + std::to_string(static_cast<int>(race->restartPanelAt)) + " s" : "not shown";
        std::snprintf(text + n, sizeof text - static_cast<size_t>(n),
                      "    score:         %d\n"
                      "    run coins:     %d (%d run%s)\n"
                      "    pick-ups:      %d coin pick-ups, %d bonuses\n"
                      "    restart panel: %s; %zu tap%s made\n"
                      "    wallet:        %d coins before, %d after (%+d banked)\n",
                      race->score, race->runCoins, race->runs, race->runs == 1 ? "" : "s", race->pickups, race->bonuses,
                      panel.c_str(), tapper_ ? tapper_->Tapped() : size_t{0}, tapper_ && tapper_->Tapped() == 1 ? "" : "s",
                      race->walletBefore, race->walletAfter, race->walletAfter - race->walletBefore);
    }
    // Copied out here because the traffic part below reuses the same buffer.
    std::string out = text;
    if (const auto& traffic = report.traffic) {
        std::string samples;
        for (const auto& sample : traffic->activeBots)
            samples += (samples.empty() ? "" : ", ") + std::to_string(sample.activeBots) + " at " +
                       std::to_string(sample.seconds) + " s";
        out += "    bots active:   " + (samples.empty() ? std::string("none sampled") : samples) + "\n";
        std::snprintf(text, sizeof text,
                      "    passes scored: %d overtake%s (%d coins), %d near miss%s (%d coins)\n"
                      "    crash cause:   %s\n",
                      traffic->overtakes,
                      traffic->overtakes == 1 ? "" : "s", traffic->overtakeCoins, traffic->nearMisses,
                      traffic->nearMisses == 1 ? "" : "es", traffic->nearMissCoins,
                      !report.crashed ? "no crash" : traffic->crashCause.empty() ? "unknown" : traffic->crashCause.c_str());
        out += text;
    }
    return out;
}

}  // namespace Content::Ride
