#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace Game::Scripts::Levels {

// The screen's refresh rate, rewritten when it changes.
class RefreshRateText : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Ref<Engine::Text> m_text;
    std::string m_format = "{0} Hz";

    void Update() override;

private:
    double m_currentRefreshRate = -1.0;
};

}  // namespace Game::Scripts::Levels
