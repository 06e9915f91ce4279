#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/routines/Routine.h"
#include "tavro/core/scenemanagement/ILoadable.h"
#include "tavro/core/scenemanagement/LoadableObject.h"

namespace TavroTests {

// A task whose loading routine waits until released, then ends, or fails when told to.
class DrivenTask : public Tavro::LoadableObject {
public:
    explicit DrivenTask(std::string id, bool released = false) : LoadableObject(std::move(id)), release(released) {}

    float progress() const override { return share; }
    bool started() const { return loadPrepared; }
    void SetContentLength(int64_t bytes) { content_length = bytes; }

    float share = 0.0f;
    bool release = false;
    bool fail = false;
    int32_t runs = 0;

protected:
    Engine::Routine GetInstruction() override { return Load(); }

private:
    Engine::Routine Load() {
        ++runs;
        while (!release) co_await Engine::NextFrame{};
        if (fail) throw std::runtime_error("broken download");
    }
};

// A bare loadable whose routine ends after a frame without the task ever becoming done.
class HollowTask : public Tavro::ILoadable {
public:
    std::string identifier() const override { return "hollow"; }
    bool isDone() const override { return false; }
    float progress() const override { return 0.0f; }
    std::string GetProgressBytesString() const override { return {}; }
    Engine::Routine GetEnumerator() override { return Run(); }
    void Dispose() override {}

    int32_t runs = 0;

private:
    Engine::Routine Run() {
        ++runs;
        co_await Engine::NextFrame{};
    }
};

}  // namespace TavroTests
