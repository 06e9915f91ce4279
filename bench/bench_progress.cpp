// Saving the progress document (serialise, store, flush) and loading it back.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/io/JsonFields.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "game/common/playerprogress/PlayerProgressSE.h"

namespace {

using Game::Scripts::Common::PlayerProgress::PlayerProgressSE;

// Gives the benchmark a document with some content to serialise: seven maps unlocked and twelve
// vehicles whose rewarded view counts cycle through 0, 1 and 2.
PlayerProgressSE TypicalDocument() {
    PlayerProgressSE doc;
    doc.SelectedBike = "bike_3";
    doc.SelectedMap = "Level_2";
    for (int i = 0; i < 7; ++i) {
        auto rec = doc.MapRecords.GetMapRecordsOrEmpty("Level_" + std::to_string(i + 1));
        rec->MaxScore = 1000 * i;
        doc.UnlockedMaps.SetUnlocked("Level_" + std::to_string(i + 1));
    }
    for (int i = 0; i < 12; ++i) doc.UnlockedVehicles.SetRewardedViewsCount("bike_" + std::to_string(i), i % 3);
    return doc;
}

void BM_ProgressSaveAndLoad(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    auto dir = std::filesystem::temp_directory_path() / "tavro-bench-progress";
    std::filesystem::create_directories(dir);
    // Set before Prefs::Load and before the first save, so that the benchmark works in its own
    // folder and leaves the player's saved progress alone.
    Engine::Paths::SetPersistentDataPath(dir.string());
    Engine::Prefs::Load();
    // Built once outside the loop, so each iteration writes the same text and filling the document
    // is not timed.
    PlayerProgressSE doc = TypicalDocument();
    for (auto _ : state) {
        Engine::Prefs::SetString("PlayerProgress", Engine::JsonFields::ToJson(doc));
        Engine::Prefs::Save();
        // Prefs::Load is not repeated here, so loading back means fetching the string and parsing
        // it.
        auto loaded = Engine::JsonFields::FromJson<PlayerProgressSE>(Engine::Prefs::GetString("PlayerProgress"));
        benchmark::DoNotOptimize(loaded);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProgressSaveAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
