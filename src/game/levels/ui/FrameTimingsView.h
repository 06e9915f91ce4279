#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameTimingManager.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace Game::Scripts::Levels {

// Mean total, CPU and GPU frame times over the last m_frameCount frames, refreshed every m_frameCount frames.
class FrameTimingsView : public Engine::Behaviour {
public:
    // Editor fields; each text is optional.
    Engine::Ref<Engine::Text> m_totalTimeText;
    Engine::Ref<Engine::Text> m_CPUTimeText;
    Engine::Ref<Engine::Text> m_GPUTimeText;
    std::string m_timeFormat = "{0:0.00} ms";
    int32_t m_frameCount = 1;  // at least 1

    void Awake() override;
    void Update() override;

private:
    std::vector<Engine::FrameTiming> m_timings;
};

}  // namespace Game::Scripts::Levels
