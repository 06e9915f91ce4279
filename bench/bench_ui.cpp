// The UI layout pass over a canvas of 500 laid-out elements: 10 columns of 50 rows.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

// Together these give the 500 rows that both benchmarks report as items per iteration; the columns
// and the canvas come on top of that.
constexpr int kColumns = 10;
constexpr int kRows = 50;

// Nests two levels of layout: a horizontal group places the columns, and a vertical group in each
// column places its rows. A rebuild from the returned root therefore has to go through both.
Engine::RectTransform* BuildCanvas() {
    using namespace Engine;
    auto* canvas = UI::CreateObject("Canvas");
    canvas->gameObject()->AddComponent<Canvas>();
    canvas->gameObject()->AddComponent<HorizontalLayoutGroup>()->SetSpacing(4);
    for (int c = 0; c < kColumns; ++c) {
        auto* column = UI::CreateObject("Column" + std::to_string(c), canvas);
        auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
        group->SetPadding({.left = 4, .right = 4, .top = 4, .bottom = 4});
        group->SetSpacing(2);
        // Leaves the rows at the heights they ask for instead of stretching them to fill the
        // column.
        group->SetChildForceExpandHeight(false);
        for (int r = 0; r < kRows; ++r) {
            auto* row = UI::CreateObject("Row" + std::to_string(r), column);
            auto* element = row->gameObject()->AddComponent<LayoutElement>();
            element->SetMinHeight(10);
            // Heights cycle from 12 to 18 so that neighbouring rows differ. Over 50 rows that is
            // seven cycles of 105 plus a last row of 12, or 747 before spacing and padding.
            element->SetPreferredHeight(static_cast<float>(12 + r % 7));
            element->SetFlexibleWidth(1);
        }
    }
    return canvas;
}

void BM_LayoutRebuild500(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::ResetForTests();
    Engine::RectTransform* canvas = BuildCanvas();
    // One untimed frame lets the new objects go through their first update before the measurement.
    Engine::Application::Step(1.0f / 60.0f);
    for (auto _ : state) {
        // Called directly on the root, so the figure covers the layout work without the rest of a
        // frame.
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(canvas);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
    Engine::Application::ResetForTests();
}
BENCHMARK(BM_LayoutRebuild500)->Unit(benchmark::kMicrosecond);

// A frame in which nothing changed: the pass only checks the controllers' inputs.
void BM_FrameWithIdleLayout500(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::ResetForTests();
    // The returned root is not needed here, because stepping the application reaches the canvas by
    // itself.
    BuildCanvas();
    Engine::Application::Step(1.0f / 60.0f);
    // Times whole frames, so whatever else a frame does is counted along with the layout check.
    for (auto _ : state) Engine::Application::Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
    Engine::Application::ResetForTests();
}
BENCHMARK(BM_FrameWithIdleLayout500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
