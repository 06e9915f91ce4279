// Engine core costs: mass destruction, event raising, transform reads after a root moves.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "engine/io/Log.h"
#include "engine/routines/Routine.h"

namespace {

// Times three separate costs, with the setup of each kept out of the measured part. The
// destruction and transform benchmarks reset the engine before they build objects and again at the
// end, so one run's objects do not weigh on the next. Ticker gives the destroyed objects an update
// and a waiting routine to tear down. The event benchmark needs no engine state, just an Event
// bound to plain listeners.
class Ticker : public Engine::Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
    void OnEnable() override { StartRoutine(Wait()); }
    // Never finishes, so the routine is still waiting when its object is destroyed.
    Engine::Routine Wait() {
        for (;;) co_await Engine::NextFrame{};
    }
};

// Objects each with a behaviour and a routine, half of them with a child, all destroyed in one frame.
void BM_DestroyManyInOneFrame(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The clock stops while the engine is reset and the objects are rebuilt, since destruction
        // uses them up in every iteration.
        state.PauseTiming();
        Engine::Application::ResetForTests();
        std::vector<Engine::GameObject*> objects;
        objects.reserve(count);
        for (int i = 0; i < count; ++i) {
            auto* go = Engine::GameObject::Create("object");
            go->AddComponent<Ticker>();
            // Children stay out of the list and go with their parent: 5000 listed objects bring
            // 2500 children.
            if (i % 2 == 0) {
                auto* child = Engine::GameObject::Create("child");
                child->SetParent(go);
            }
            objects.push_back(go);
        }
        // An untimed frame, so that first-frame work is not counted as destruction.
        Engine::Application::Step(1.0f / 60.0f);
        state.ResumeTiming();
        for (auto* go : objects) Engine::Object::Destroy(go);
        // The frame is timed together with the Destroy calls, so teardown put off until the step
        // is counted too.
        Engine::Application::Step(1.0f / 60.0f);
    }
    // Counts the listed objects only; the children are extra work inside each item.
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Application::ResetForTests();
}
BENCHMARK(BM_DestroyManyInOneFrame)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

struct Listener {
    int calls = 0;
    void OnRaised(int v) { calls += v; }
};

void BM_EventRaiseTo100Listeners(benchmark::State& state) {
    Engine::Event<int> event;
    // Sized once before binding: the actions hold element addresses, which a later growth of the
    // vector would leave dangling.
    std::vector<Listener> listeners(100);
    for (auto& l : listeners) event.Add(Engine::Action<int>::Bind(&l, &Listener::OnRaised));
    for (auto _ : state) event.Raise(1);
    benchmark::DoNotOptimize(listeners.front().calls);
    // One item is one listener call, so a single Raise counts as 100.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_EventRaiseTo100Listeners);

// 20,000 transforms: a chain of 20 under the root, each link holding 999 leaves; the root moves, then every
// world position is read.
void BM_TransformsReadAfterRootMoves(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::ResetForTests();
    auto* root = Engine::GameObject::Create("root");
    std::vector<Engine::Transform*> all{root->transform()};
    Engine::GameObject* link = root;
    for (int depth = 0; depth < 20; ++depth) {
        auto* next = Engine::GameObject::Create("link");
        next->SetParent(link);
        next->transform()->SetLocalPosition({0, 0, 1});
        all.push_back(next->transform());
        // The size check trims the last link. The root and 19 full links make 19,001 entries, the
        // twentieth link makes 19,002, and 998 leaves fill the list to 20,000.
        for (int i = 0; i < 999 && static_cast<int>(all.size()) < 20000; ++i) {
            auto* leaf = Engine::GameObject::Create("leaf");
            leaf->SetParent(next);
            leaf->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
            all.push_back(leaf->transform());
        }
        link = next;
    }
    float x = 0;
    for (auto _ : state) {
        // The root gets a new position in every iteration, so world positions from the last pass
        // are out of date for the whole tree.
        x += 0.01f;
        root->transform()->SetPosition({x, 0, 0});
        float sum = 0;
        // The deepest leaves sit 21 levels below the root, and the sum keeps the reads from being
        // optimised away.
        for (auto* t : all) sum += t->Position().x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
    Engine::Application::ResetForTests();
}
BENCHMARK(BM_TransformsReadAfterRootMoves)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
