// One UI event-system pass over a canvas of 500 elements: raycast, then dispatch of a pointer move or a click.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UI.h"

namespace {

using namespace Engine;

// With rows 40 high and buttons 100 apart, the grid covers 1900 by 1000 units. The pointer
// positions used below depend on these numbers.
constexpr int kRows = 25;
constexpr int kColumns = 19;  // 25 row panels + 475 buttons = 500 images

// With both anchors and the pivot at the parent's lower left corner, the size delta is the full
// size and the anchored position is the rectangle's own corner, so r can be given in plain parent
// coordinates.
RectTransform* Place(RectTransform* rt, Rect r) {
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(r.Size());
    rt->SetAnchoredPosition(r.Position());
    return rt;
}

// A screen of rows of buttons; returns the event system.
EventSystem* BuildScreen(int* clicks) {
    // Clears what an earlier benchmark left in the application, platform and input state, so each
    // screen starts alone.
    Log::SetConsoleEnabled(false);
    Application::ResetForTests();
    Platform::ResetForTests();
    Input::ResetForTests();
    auto* es = GameObject::Create("EventSystem");
    auto* system = es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
    RectTransform* canvas = UI::CreateObject("Canvas");
    canvas->gameObject()->AddComponent<Canvas>();
    canvas->gameObject()->AddComponent<GraphicRaycaster>();
    for (int r = 0; r < kRows; ++r) {
        RectTransform* row = Place(UI::CreateObject("Row", canvas), {0, 40.0f * r, 1900, 40});
        row->gameObject()->AddComponent<Image>();
        for (int c = 0; c < kColumns; ++c) {
            RectTransform* cell = Place(UI::CreateObject("Button", row), {100.0f * c, 0, 90, 36});
            cell->gameObject()->AddComponent<Image>();
            // Each button keeps the raw pointer, so the caller's counter must live until the
            // application is reset.
            cell->gameObject()->AddComponent<Button>()->onClick().Add([clicks] { ++*clicks; });
        }
    }
    // Runs one frame so the new components are started before a benchmark drives the event system
    // by hand.
    Application::Step(1.0f / 60.0f);
    return system;
}

// Replaces the touch list with one touch. Its other fields keep their defaults, so successive
// calls describe the same finger going through its phases.
void SetFinger(TouchPhase phase, Vector2 p) {
    Touch t;
    t.position = p;
    t.phase = phase;
    Input::SetTouches({t});
}

void BM_UiRaycastAll(benchmark::State& state) {
    int clicks = 0;
    EventSystem* system = BuildScreen(&clicks);
    PointerEventData data;
    // Falls in row 12 (y 480 to 516) on button 9 (x 900 to 990), so the raycast has both a button
    // and the panel behind it to find.
    data.position = {945, 500};
    // Kept outside the loop so its storage can be reused from one raycast to the next.
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        system->RaycastAll(data, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    Application::ResetForTests();
}
BENCHMARK(BM_UiRaycastAll)->Unit(benchmark::kMicrosecond);

// A finger moving between two buttons: raycast, exit and enter, drag check.
void BM_UiPointerMovePass(benchmark::State& state) {
    int clicks = 0;
    EventSystem* system = BuildScreen(&clicks);
    // The press happens before timing starts, so the loop measures moves of a finger that is
    // already down.
    SetFinger(TouchPhase::Began, {945, 500});
    system->Update();
    bool flip = false;
    for (auto _ : state) {
        // The first move goes to (1045, 540), which is button 10 of row 13, and the next one
        // returns. Each pass thus changes the button under the finger.
        SetFinger(TouchPhase::Moved, flip ? Vector2{945, 500} : Vector2{1045, 540});
        flip = !flip;
        system->Update();
    }
    Application::ResetForTests();
}
BENCHMARK(BM_UiPointerMovePass)->Unit(benchmark::kMicrosecond);

// A press pass and a release pass that clicks a button.
void BM_UiClickPasses(benchmark::State& state) {
    int clicks = 0;
    EventSystem* system = BuildScreen(&clicks);
    for (auto _ : state) {
        // Press and release share one position, so both land on the same button and count as a
        // click. One iteration covers two event-system passes.
        SetFinger(TouchPhase::Began, {945, 500});
        system->Update();
        SetFinger(TouchPhase::Ended, {945, 500});
        system->Update();
    }
    // Expects exactly one click per iteration, so a figure from passes that did not dispatch their
    // clicks is reported as an error.
    if (clicks != static_cast<int>(state.iterations())) state.SkipWithError("a click was lost");
    Application::ResetForTests();
}
BENCHMARK(BM_UiClickPasses)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
