// The bikes' tuning harness on the test road, headless: 0-100 km/h, top speed and its gear, turning radius at
// 50 and 100 km/h, hands-off stability, a full-lock lane change at top speed, and the lowest closing speed
// that crashes a bike into a parked car-sized box (and a graze that must not). Then the cost of one physics
// step with a bike and 40 car-sized bodies on the road.
#include <benchmark/benchmark.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessBench.h"
#include "content/ride/RoadFollowDriver.h"
#include "content/road/RoadBuilder.h"
#include "content/scenes/RoadScene.h"
#include "content/scenes/TestRoadScene.h"
#include "content/templates/MotorcycleTemplates.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/PathHolder.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"

namespace {

using Game::Scripts::Vehicles::SplinePlayerMotorcycle;
using Engine::Vector3;

constexpr float kStep = 0.02f;  // s, one fixed step per frame
constexpr float kLane = -1.75f;
const Vector3 kCarSize(1.8f, 1.5f, 4.2f);
constexpr float kCarMass = 1200.0f;

// A flat grid of 40 m quads, 800 m wide and 12 km long, centred on the origin at y = 0.
void Pad() {
    constexpr int nx = 20, nz = 300;
    constexpr float cell = 40.0f;
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
    for (int z = 0; z <= nz; ++z)
        for (int x = 0; x <= nx; ++x)
            vertices.push_back({(static_cast<float>(x) - 0.5f * nx) * cell, 0.0f, (static_cast<float>(z) - 0.5f * nz) * cell});
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            const int i = z * (nx + 1) + x;
            triangles.insert(triangles.end(), {i, i + nx + 1, i + 1, i + 1, i + nx + 1, i + nx + 2});
        }
    Engine::GameObject::Create("Pad")->AddComponent<Engine::MeshCollider>()->SetMesh(vertices, triangles);
}

// One fresh engine with either the test road or a flat pad, and a bike on it.
class Rig {
public:
    Rig(const char* bikeName, bool onRoad) {
        runner = Bench::FreshRunner(kStep);
        if (onRoad) {
            road = Content::TestRoad::BuildRoad()->GetComponent<Engine::PathHolder>();
            auto* go = Content::RoadScene::SpawnBike(bikeName, road->Path(), 0.0f, kLane);
            Content::RoadScene::MakePlayer(go, &road->Path());
            bike = go->GetComponent<SplinePlayerMotorcycle>();
        } else {
            Pad();
            auto* go = Engine::Resources::Instantiate(bikeName);
            go->transform()->SetPosition({0, 0.05f, -5000});
            Content::RoadScene::MakePlayer(go, nullptr);
            bike = go->GetComponent<SplinePlayerMotorcycle>();
        }
        Engine::ScriptedInput::SetJoystickAxis(0, 0.0f);
        Engine::ScriptedInput::ReleaseKey(Engine::KeyCode::UpArrow);
        runner->RunSeconds(1.0);  // settle on the wheels
    }
    ~Rig() {
        runner.reset();
        Engine::Application::ResetForTests();
    }
    void Follow() {
        auto* driver = Engine::GameObject::Create("Driver")->AddComponent<Content::Ride::RoadFollowDriver>();
        driver->Setup(bike->transform(), road, {{0.0, kLane}});
    }
    void Frame() { runner->Step(); }
    float Kmh() const { return bike->speed() * 3.6f; }
    bool Upright() const { return bike->transform()->Up().y > 0.7f; }
    // Gas on below the speed, off above it.
    void Hold(float kmh) {
        if (Kmh() < kmh) Engine::ScriptedInput::PressKey(Engine::KeyCode::UpArrow);
        else Engine::ScriptedInput::ReleaseKey(Engine::KeyCode::UpArrow);
    }
    // Gas or brake in proportion to the speed's shortfall, through the joystick's "Vertical" axis; a command
    // inside the axis dead zone goes out as pulses that average to it.
    void Throttle(float kmh) {
        Engine::ScriptedInput::ReleaseKey(Engine::KeyCode::UpArrow);
        const float command = Engine::Mathf::Clamp((kmh - Kmh()) * 0.15f, -1.0f, 1.0f);
        float sent = command;
        if (std::fabs(command) < 0.2f) {
            owed += command;
            sent = std::fabs(owed) >= 0.2f ? std::copysign(0.2f, owed) : 0.0f;
            owed -= sent;
        }
        Engine::ScriptedInput::SetJoystickAxis(1, -sent);  // the axis reads down as positive
    }
    float Heading() const {
        Vector3 f = bike->transform()->Forward();
        return std::atan2(f.x, f.z);
    }

    std::unique_ptr<Engine::HeadlessRunner> runner;
    Engine::PathHolder* road = nullptr;
    SplinePlayerMotorcycle* bike = nullptr;
    float owed = 0;  // throttle asked for but not yet sent through the dead zone
};

struct Turn {
    float radius = -1;  // m; -1 when the bike fell or stopped
    float kmh = 0;      // the mean speed through the measured seconds
    bool held = false;  // the speed stayed within 3 km/h of the target throughout
};

struct Ride {
    float along = -1;       // m along the path in 60 s; -1 on a crash or a fall
    float deviation = 0;    // m, the largest sideways distance from the lane's centre
};

struct Figures {
    float zeroTo100 = -1;  // s; -1 when never reached
    float topSpeed = 0;    // km/h
    int topGear = 0;
    bool topRideCrashed = false;
    Turn turn50, turn100;
    Ride roadRide;
    bool handsOffUpright = false;
    bool laneChangeUpright = false;
    float crashSpeed = -1;  // km/h; -1 when nothing up to the last speed tried crashed
    bool grazeCrashed = false;
};

// Full gas down the pad for 60 s.
void Accelerate(const char* name, Figures& out) {
    Rig rig(name, false);
    Engine::ScriptedInput::PressKey(Engine::KeyCode::UpArrow);
    for (int i = 0; i < static_cast<int>(60.0f / kStep); ++i) {
        rig.Frame();
        const float t = static_cast<float>(i + 1) * kStep;
        if (out.zeroTo100 < 0 && rig.Kmh() >= 100.0f) out.zeroTo100 = t;
        if (rig.Kmh() > out.topSpeed) {
            out.topSpeed = rig.Kmh();
            out.topGear = rig.bike->currentGear();
        }
        if (rig.bike->Crushed()) {
            out.topRideCrashed = true;
            break;
        }
    }
}

// Full lock right, the speed held by a throttle and brake on the measured speed; after 6 s to settle, the
// radius is speed over yaw rate through the next 3 s, so long as the speed stays within 3 km/h of the target.
Turn TurningRadius(const char* name, float kmh) {
    Rig rig(name, false);
    for (int i = 0; i < static_cast<int>(40.0f / kStep) && std::fabs(rig.Kmh() - kmh) > 1.0f; ++i) {
        rig.Throttle(kmh);
        rig.Frame();
    }
    Engine::ScriptedInput::SetJoystickAxis(0, 1.0f);
    for (int i = 0; i < static_cast<int>(6.0f / kStep); ++i) {
        rig.Throttle(kmh);
        rig.Frame();
    }
    if (!rig.Upright() || rig.bike->Crushed()) return {};
    const int frames = static_cast<int>(3.0f / kStep);
    float speed = 0, yaw = 0, previous = rig.Heading();
    bool held = true;
    for (int i = 0; i < frames; ++i) {
        rig.Throttle(kmh);
        rig.Frame();
        const float heading = rig.Heading();
        yaw += std::fabs(Engine::Mathf::DeltaAngle(previous * Engine::Mathf::Rad2Deg, heading * Engine::Mathf::Rad2Deg)) *
               Engine::Mathf::Deg2Rad;
        previous = heading;
        speed += rig.bike->velocity().Magnitude() / static_cast<float>(frames);
        held = held && std::fabs(rig.Kmh() - kmh) <= 3.0f;
        if (!rig.Upright() || rig.bike->Crushed()) return {};
    }
    if (yaw < 1e-4f || speed < 0.5f) return {};
    return {speed * 3.0f / yaw, speed * 3.6f, held};
}

// Full gas round the test road for 60 s, steered by the road follower along the second lane.
Ride RoadRide(const char* name) {
    Rig rig(name, true);
    rig.Follow();
    Engine::ScriptedInput::PressKey(Engine::KeyCode::UpArrow);
    const auto& path = rig.road->Path();
    Ride out;
    float along = 0, previous = path.FastClosestDistance(rig.bike->transform()->Position()).distance;
    for (int i = 0; i < static_cast<int>(60.0f / kStep); ++i) {
        rig.Frame();
        if (rig.bike->Crushed() || !rig.Upright()) return out;
        const Vector3 position = rig.bike->transform()->Position();
        const float d = path.FastClosestDistance(position).distance;
        along += Engine::Mathf::Repeat(d - previous + 0.5f * path.Length(), path.Length()) - 0.5f * path.Length();
        previous = d;
        Vector3 off = position - path.GetPointAtDistance(d);
        off.y = 0;
        const float lateral = Vector3::Dot(off, path.GetNormalAtDistance(d)) - kLane;
        out.deviation = std::max(out.deviation, std::fabs(lateral));
    }
    out.along = along;
    return out;
}

bool HandsOff(const char* name) {
    Rig rig(name, true);
    for (int i = 0; i < static_cast<int>(60.0f / kStep); ++i) {
        rig.Frame();
        if (!rig.Upright() || rig.bike->Crushed()) return false;
    }
    return true;
}

bool LaneChange(const char* name, float topKmh) {
    Rig rig(name, false);
    for (int i = 0; i < static_cast<int>(60.0f / kStep) && rig.Kmh() < topKmh * 0.97f; ++i) {
        rig.Hold(topKmh);
        rig.Frame();
    }
    for (float lock : {1.0f, -1.0f, 0.0f}) {
        Engine::ScriptedInput::SetJoystickAxis(0, lock);
        for (int i = 0; i < static_cast<int>((lock == 0 ? 3.0f : 0.6f) / kStep); ++i) {
            rig.Hold(topKmh);
            rig.Frame();
            if (!rig.Upright() || rig.bike->Crushed()) return false;
        }
    }
    return true;
}

// Rides into a parked car-sized box at that speed, head on; or, as a graze, alongside it with 0.3 m to spare
// and then a light steer (0.2 of full lock for 0.4 s) into its side.
bool CrashesInto(const char* name, float kmh, bool graze) {
    Rig rig(name, false);
    constexpr float kBikeHalfWidth = 0.225f;
    const float lateral = graze ? 0.5f * kCarSize.x + kBikeHalfWidth + 0.3f : 0.0f;
    auto* car = Engine::GameObject::Create("Car");
    car->transform()->SetPosition({lateral, 0.5f * kCarSize.y, -5000.0f + 200.0f});
    car->AddComponent<Engine::BoxCollider>()->SetSize(kCarSize);
    car->AddComponent<Engine::Rigidbody>()->SetMass(kCarMass);
    const float carZ = car->transform()->Position().z;
    int steerFrames = graze ? static_cast<int>(0.4f / kStep) : 0;
    for (int i = 0; i < static_cast<int>(60.0f / kStep); ++i) {
        const float z = rig.bike->transform()->Position().z;
        if (graze && z > carZ - 1.5f) {
            Engine::ScriptedInput::SetJoystickAxis(0, steerFrames-- > 0 ? 0.2f : 0.0f);
        }
        rig.Hold(kmh);
        rig.Frame();
        if (rig.bike->Crushed()) return true;
        if (z > carZ + 30.0f) return false;
    }
    return false;
}


void Describe(const Turn& turn, char* text, size_t size) {
    if (turn.radius < 0) std::snprintf(text, size, "fell");
    else if (!turn.held) std::snprintf(text, size, "no hold (%.0f)", double(turn.kmh));
    else std::snprintf(text, size, "%.1f (%.0f)", double(turn.radius), double(turn.kmh));
}

void PrintTable() {
    Engine::Log::SetConsoleEnabled(false);
    std::printf("Full-lock radius columns: radius in m (mean speed held, km/h) after 6 s at full lock; \"no hold\": the "
                "speed strayed over 3 km/h from the target; \"fell\": the bike fell or stopped.\n"
                "Road: metres along the test road in 60 s at full gas, following the second lane (-1: crashed or fell).\n"
                "Crash: lowest closing speed in 5 km/h steps from 10 to 120 that crashes into a parked %gx%gx%g m "
                "box of %g kg (-1: none); graze: at 60 km/h, alongside and then a light steer into its side.\n",
                double(kCarSize.x), double(kCarSize.y), double(kCarSize.z), double(kCarMass));
    std::printf("%-7s %8s %9s %4s %8s %11s %10s %15s %15s %9s %11s %10s %8s\n", "bike", "0-100 s", "top km/h", "gear",
                "run", "road 60 s m", "lane dev m", "R@50", "R@100", "hands-off", "lane change", "crash km/h", "graze");
    for (const char* name : Content::MotorcycleNames()) {
        Figures f;
        Accelerate(name, f);
        f.turn50 = TurningRadius(name, 50.0f);
        f.turn100 = TurningRadius(name, 100.0f);
        f.roadRide = RoadRide(name);
        f.handsOffUpright = HandsOff(name);
        f.laneChangeUpright = LaneChange(name, f.topSpeed);
        for (float kmh = 10.0f; kmh <= 120.0f; kmh += 5.0f)
            if (CrashesInto(name, kmh, false)) {
                f.crashSpeed = kmh;
                break;
            }
        f.grazeCrashed = CrashesInto(name, 60.0f, true);
        char r50[32], r100[32];
        Describe(f.turn50, r50, sizeof r50);
        Describe(f.turn100, r100, sizeof r100);
        std::printf("%-7s %8.2f %9.1f %4d %8s %11.0f %10.2f %15s %15s %9s %11s %10.0f %8s\n", name,
                    static_cast<double>(f.zeroTo100), static_cast<double>(f.topSpeed), f.topGear,
                    f.topRideCrashed ? "crashed" : "ok", static_cast<double>(f.roadRide.along), static_cast<double>(f.roadRide.deviation), r50, r100, f.handsOffUpright ? "upright" : "fell",
                    f.laneChangeUpright ? "upright" : "fell", static_cast<double>(f.crashSpeed),
                    f.grazeCrashed ? "crashed" : "ok");
        std::fflush(stdout);
    }
}

void BM_RoadStepBikeAnd40Cars(benchmark::State& state) {
    Rig rig("Bike_1", true);
    const auto& path = rig.road->Path();
    const int cars = static_cast<int>(state.range(0));
    for (int i = 0; i < cars; ++i) {
        auto* car = Engine::GameObject::Create("Car");
        const float d = 40.0f + 25.0f * static_cast<float>(i / 4);
        car->transform()->SetPositionAndRotation(
            Content::Road::PointOnRoad(path, d, Content::Road::LaneOffset({}, i % 4)) + Vector3::Up() * 0.8f,
            Engine::Quaternion::LookRotation(path.GetDirectionAtDistance(d)));
        car->AddComponent<Engine::BoxCollider>()->SetSize(kCarSize);
        auto* body = car->AddComponent<Engine::Rigidbody>();
        body->SetMass(kCarMass);
        body->SetSleepThreshold(0);  // awake, as driven traffic is
    }
    for (int i = 0; i < 100; ++i) Engine::Physics::Simulate(kStep);  // settle
    for (auto _ : state) Engine::Physics::Simulate(kStep);
}
BENCHMARK(BM_RoadStepBikeAnd40Cars)->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PrintTable();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
