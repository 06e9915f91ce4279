// Closest-distance queries on a road-sized loop: the full search, the fast one, and the fast one from a hint.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/spline/BezierPath.h"
#include "engine/spline/VertexPath.h"

namespace {

// A 2 km wavy loop sampled every metre.
const Engine::VertexPath& Road() {
    // Built on the first call and kept for the whole process, so the four benchmarks share one
    // path. Run fetches it before its timed loop, which keeps the building cost out of the
    // figures.
    static const Engine::VertexPath path = [] {
        std::vector<Engine::Vector3> anchors;
        for (int i = 0; i < 24; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 24.0f;
            // Five waves per lap swing the radius between 300 and 340. Anchors sit 15 degrees
            // apart: i = 0 gives (0, 0, 320), and i = 23 stops one step short of it, so the
            // starting point is not listed twice.
            const float r = 320.0f + 20.0f * std::sin(5.0f * a);
            anchors.emplace_back(r * std::sin(a), 0.0f, r * std::cos(a));
        }
        return Engine::VertexPath::FromBezier(Engine::BezierPath::AutoSmoothed(anchors, true), 1.0f);
    }();
    return path;
}

// Times the query together with the two path lookups that make up the position. That overhead is
// the same in each benchmark, so compare them by their differences.
template <class Query>
void Run(benchmark::State& state, Query query) {
    const Engine::VertexPath& path = Road();
    float d = 0.0f;
    Engine::PathDistance last;
    for (auto _ : state) {
        // Steps of 0.37 are shorter than the 1.0 sampling step, so the previous answer stays close
        // to the next one, which is what makes it useful as a hint.
        d += 0.37f;  // a rider moving along
        const Engine::Vector3 position = path.GetPointAtDistance(d) + path.GetNormalAtDistance(d) * 2.0f;
        last = query(path, position, last);
        benchmark::DoNotOptimize(last);
    }
}

void BM_ClosestDistanceFull(benchmark::State& state) {
    Run(state, [](const auto& path, const auto& p, auto) { return path.GetClosestDistanceAlongPath(p); });
}
void BM_ClosestDistanceCoarse(benchmark::State& state) {
    Run(state, [](const auto& path, const auto& p, auto) { return path.GetClosestDistanceAlongPath(p, 8); });
}
void BM_FastClosestDistance(benchmark::State& state) {
    Run(state, [](const auto& path, const auto& p, auto) { return path.FastClosestDistance(p); });
}
void BM_FastClosestDistanceFromHint(benchmark::State& state) {
    Run(state, [](const auto& path, const auto& p, Engine::PathDistance last) {
        // On the first iteration the index comes from a default-constructed PathDistance,
        // afterwards from the previous query.
        return path.FastClosestDistance(p, last.nextVertexIndex, false);
    });
}

}  // namespace

BENCHMARK(BM_ClosestDistanceFull);
BENCHMARK(BM_ClosestDistanceCoarse);
BENCHMARK(BM_FastClosestDistance);
BENCHMARK(BM_FastClosestDistanceFromHint);

BENCHMARK_MAIN();
