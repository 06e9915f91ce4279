/*
 * Keeps two lists of named start-up functions, one per stage, and runs a stage's list in
 * registration order. Each run adds one Result per function, whether it returned or threw, and the
 * results pile up until ClearResults. Run does nothing while disabled, but registration still
 * works.
 */
#include "engine/core/Startup.h"

#include <exception>
#include <vector>

#include "engine/io/Log.h"

namespace Engine {
namespace {
struct Entry {
    std::string name;
    std::function<void()> fn;
};
struct StartupState {
    std::vector<Entry> before, after;
    std::vector<Startup::Result> results;
    bool enabled = true;
};
// A function-local static is built on first use, so registrations made by static objects in other
// source files find the lists ready whatever the initialization order.
StartupState& S() {
    static StartupState s;
    return s;
}
}  // namespace

void Startup::BeforeSceneLoad(std::string name, std::function<void()> fn) {
    S().before.push_back({std::move(name), std::move(fn)});
}
void Startup::AfterSceneLoad(std::string name, std::function<void()> fn) {
    S().after.push_back({std::move(name), std::move(fn)});
}

void Startup::Run(StartupStage stage) {
    if (!S().enabled) return;
    // Iterates over a copy: a function that registers another one may make the stored vector
    // reallocate. The newcomer waits for the stage's next Run.
    auto entries = stage == StartupStage::BeforeSceneLoad ? S().before : S().after;
    for (auto& e : entries) {
        Result result{e.name, stage, true, {}};
        try {
            e.fn();
        } catch (const std::exception& ex) {
            result = {e.name, stage, false, ex.what()};
            Log::Exception(e.name + ": " + ex.what());
        } catch (...) {
            result = {e.name, stage, false, "unknown exception"};
            Log::Exception(e.name + ": unknown exception");
        }
        S().results.push_back(std::move(result));
    }
}

void Startup::SetEnabled(bool enabled) { S().enabled = enabled; }
bool Startup::Enabled() { return S().enabled; }

std::vector<std::string> Startup::Names(StartupStage stage) {
    std::vector<std::string> out;
    for (auto& e : stage == StartupStage::BeforeSceneLoad ? S().before : S().after) out.push_back(e.name);
    return out;
}

const std::vector<Startup::Result>& Startup::Results() { return S().results; }
void Startup::ClearResults() { S().results.clear(); }

}  // namespace Engine
