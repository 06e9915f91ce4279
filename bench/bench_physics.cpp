// Physics world costs: one step of boxes resting on a ground mesh; a pooled car's body leaving and coming back.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

// A 40 x 40 grid of quads, two triangles each, at y = 0.
void GroundMesh() {
    // 41 x 41 vertices, 2 units apart, make 3200 triangles reaching from -40 to 40 on x and z.
    constexpr int n = 40;
    std::vector<Engine::Vector3> vertices;
    std::vector<int32_t> triangles;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            vertices.push_back({static_cast<float>(x - n / 2) * 2.0f, 0.0f, static_cast<float>(z - n / 2) * 2.0f});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Rows are n + 1 vertices wide, so i + n + 1 is the same column one row on. For x = 0,
            // z = 1, i is 41 and the triangles are 41, 82, 42 and 42, 82, 83. Both are wound the
            // same way, with edge cross products pointing up.
            int i = z * (n + 1) + x;
            triangles.insert(triangles.end(), {i, i + n + 1, i + 1, i + 1, i + n + 1, i + n + 2});
        }
    Engine::GameObject::Create("ground")->AddComponent<Engine::MeshCollider>()->SetMesh(vertices, triangles);
}

void BM_PhysicsStepRestingBoxes(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::ResetForTests();
    GroundMesh();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* go = Engine::GameObject::Create("box");
        // Seven boxes to a row, 3 units apart. 41 boxes fill five rows and put six in the last,
        // from -9 to 9 on x and -9 to 6 on z, well inside the ground.
        go->transform()->SetPosition({static_cast<float>(i % 7) * 3.0f - 9.0f, 0.5f, static_cast<float>(i / 7) * 3.0f - 9.0f});
        go->AddComponent<Engine::BoxCollider>();
        go->AddComponent<Engine::Rigidbody>()->SetSleepThreshold(0);  // awake, as ridden bodies are
    }
    for (int i = 0; i < 100; ++i) Engine::Physics::Simulate(0.02f);  // settle
    // Physics is stepped directly, not through Application::Step, so the rest of a frame stays out
    // of the timing.
    for (auto _ : state) Engine::Physics::Simulate(0.02f);
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Application::ResetForTests();
}
BENCHMARK(BM_PhysicsStepRestingBoxes)->Arg(41)->Unit(benchmark::kMicrosecond);

// A body with many child colliders switched off and on, as a pooled car is.
void BM_PhysicsBodyReenableWithColliders(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::ResetForTests();
    const int count = static_cast<int>(state.range(0));
    auto* car = Engine::GameObject::Create("car");
    for (int i = 0; i < count; ++i) {
        auto* part = Engine::GameObject::Create("part");
        // Parented before the local position is set, so the offset is measured from the car.
        part->transform()->SetParent(car->transform());
        // Four parts to a row at a spacing of 0.5; with boxes 0.4 wide, neighbours keep a gap of
        // 0.1. 32 parts make eight rows.
        part->transform()->SetLocalPosition({static_cast<float>(i % 4) * 0.5f, 0, static_cast<float>(i / 4) * 0.5f});
        part->AddComponent<Engine::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    }
    // The body sits on the root, above the colliders, and is added once they are all in place.
    auto* body = car->AddComponent<Engine::Rigidbody>();
    for (auto _ : state) {
        // Off and on again with no simulation step between, so just the switching is timed.
        body->SetEnabled(false);
        body->SetEnabled(true);
    }
    // One item is one collider taken through the off and on pair, which makes the runs with 8 and
    // 32 comparable.
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Application::ResetForTests();
}
BENCHMARK(BM_PhysicsBodyReenableWithColliders)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
