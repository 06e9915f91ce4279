// The render pipeline's share of a frame against the null backend: a thousand mesh renderers around a
// camera, most of them static, some moving, a sun casting shadows and a few lamps.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {

// Builds its scene once, then times HeadlessRunner frames in which a small share of the boxes
// move. The boxes share one mesh and two materials. The run without a scene gives the cost of a
// bare frame, to be set against the other two. The runner is destroyed before the engine is reset
// at the end.
std::shared_ptr<Engine::Mesh> Cube() {
    auto mesh = std::make_shared<Engine::Mesh>("cube");
    std::vector<Engine::Vector3> v;
    // The three low bits of i choose the corner: bit 0 is x, bit 1 is y and bit 2 is z. For i = 5
    // the corner is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) v.push_back({(i & 1) - 0.5f, (i >> 1 & 1) - 0.5f, (i >> 2 & 1) - 0.5f});
    mesh->SetVertices(v);
    mesh->SetTriangles({0, 1, 2, 2, 1, 3});
    return mesh;
}

void BM_PipelineFrame(benchmark::State& state) {
    // 0: no scene; 1: most boxes in view; 2: the camera turned away, most boxes culled.
    const bool withScene = state.range(0) != 0;
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::ResetForTests();
    Engine::HeadlessRunner::Options options;
    options.frameTime = 0.02f;
    // With these off, the scene holds what is created below and no saved settings change the
    // result.
    options.loadPrefs = options.runStartup = options.loadFirstScene = false;
    auto runner = std::make_unique<Engine::HeadlessRunner>(options);
    std::vector<Engine::Transform*> moving;
    if (withScene) {
        Engine::QualitySettings::SetShadows(Engine::ShadowQuality::All);
        auto* cam = Engine::GameObject::Create("cam")->AddComponent<Engine::Camera>();
        cam->transform()->SetPosition({0, 3, -5});
        // The camera stands at z = -5 and the rows run from z = -50 to 346. Facing forward it has
        // 88 rows ahead of it; turned round, just the 12 rows from -50 to -6.
        if (state.range(0) == 2) cam->transform()->SetEulerAngles({0, 180, 0});
        auto* sun = Engine::GameObject::Create("sun")->AddComponent<Engine::Light>();
        sun->SetType(Engine::LightType::Directional);
        sun->SetShadows(Engine::LightShadows::Hard);
        sun->transform()->SetEulerAngles({50, 30, 0});
        for (int i = 0; i < 6; ++i) {
            auto* lamp = Engine::GameObject::Create("lamp")->AddComponent<Engine::Light>();
            // Lamps alternate between x = -4 and x = 4, 30 units apart along z from 0 to 150.
            lamp->transform()->SetPosition({(i % 2) * 8.0f - 4.0f, 6, i * 30.0f});
        }
        auto mesh = Cube();
        auto lit = Engine::Material::Create("Tavro/Lit");
        auto other = Engine::Material::Create("Tavro/Lit", Engine::Color::Red());
        for (int i = 0; i < 1000; ++i) {
            auto* go = Engine::GameObject::Create("box");
            go->transform()->SetPosition({(i % 10) * 3.0f - 15.0f, 0, (i / 10) * 4.0f - 50.0f});
            go->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
            // Every third box takes the red material: 334 red and 666 plain.
            go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(i % 3 ? lit : other);
            // Every twentieth box moves, 50 in total, all in the column at x = -15.
            if (i % 20 == 0) moving.push_back(go->transform());
        }
    }
    // The first frame after the build runs untimed, so one-off setup does not count.
    runner->Step();
    for (auto _ : state) {
        // Writing a position marks these boxes as moved in every frame. Without a scene the list
        // is empty and the loop does nothing.
        for (Engine::Transform* m : moving) m->SetPosition(m->Position() + Engine::Vector3{0, 0, 0.01f});
        runner->Step();
    }
    runner.reset();
    Engine::Application::ResetForTests();
}
BENCHMARK(BM_PipelineFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
