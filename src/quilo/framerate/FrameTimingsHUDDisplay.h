#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameTimingManager.h"
#include "engine/math/Color.h"

// Diagnostic window "Frame Stats" with the last frame's CPU, main-thread, render-thread and GPU times.
// Placed on a scene object by hand; draws through the engine's ImGui layer while enabled.
class FrameTimingsHUDDisplay : public Engine::Behaviour {
public:
    struct TextStyle {
        float fontSize = 15.0f;
        Engine::Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
    };

    // The window's text for one record, in milliseconds; it begins with a line break.
    static std::string TimingsText(const Engine::FrameTiming& timing);

    void OnEnable() override;
    void OnDisable() override;

private:
    void CaptureTimings();
    void DrawWindow();

    TextStyle m_Style;
    Engine::FrameTiming m_FrameTimings[1];
    int32_t m_panel = 0;  // the ImGui panel while enabled, 0 when none
};
