/*
 * Registers a draw callback with the ImGui layer while the component is enabled. Each call
 * captures and reads the newest frame timing, turns it into text and draws it in a window of fixed
 * size, so the component takes no timings while it is disabled.
 */
#include "quilo/framerate/FrameTimingsHUDDisplay.h"

#include <imgui.h>

#include <cstdio>

#include "engine/debug/ImGuiLayer.h"
#include "engine/events/Action.h"

namespace {

// "{0:00.00}": at least two integer digits, two decimals.
std::string Milliseconds(double value) {
    char buf[64];
    // The width of 5 includes the point and the decimals and is only a minimum: 7.5 becomes 07.50
    // and 123.456 becomes 123.46.
    std::snprintf(buf, sizeof buf, "%05.2f", value);
    return buf;
}

ImVec4 ToImGui(const Engine::Color& c) { return ImVec4(c.r, c.g, c.b, c.a); }

}  // namespace

std::string FrameTimingsHUDDisplay::TimingsText(const Engine::FrameTiming& timing) {
    return "\nCPU: " + Milliseconds(timing.cpuFrameTime) +
           "\nMain Thread: " + Milliseconds(timing.cpuMainThreadFrameTime) +
           "\nRender Thread: " + Milliseconds(timing.cpuRenderThreadFrameTime) +
           "\nGPU: " + Milliseconds(timing.gpuFrameTime);
}

void FrameTimingsHUDDisplay::OnEnable() {
    // The id guards against a second registration. The callback is bound to this object, so
    // OnDisable must remove the panel, and it clears the id to let the next enabling register
    // again.
    if (m_panel == 0)
        m_panel = Engine::ImGuiLayer::AddPanel(Engine::Action<>::Bind(this, &FrameTimingsHUDDisplay::DrawWindow));
}

void FrameTimingsHUDDisplay::OnDisable() {
    if (m_panel != 0) Engine::ImGuiLayer::RemovePanel(m_panel);
    m_panel = 0;
}

void FrameTimingsHUDDisplay::CaptureTimings() {
    Engine::FrameTimingManager::CaptureFrameTimings();
    // The count of 1 matches the length of m_FrameTimings; a larger one would need a larger array.
    Engine::FrameTimingManager::GetLatestTimings(1, m_FrameTimings);
}

void FrameTimingsHUDDisplay::DrawWindow() {
    CaptureTimings();
    std::string text = TimingsText(m_FrameTimings[0]);

    // This white colours the title that Begin draws; the style's colour, pushed later, covers only
    // the text inside. Each push needs its own pop.
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
    // Set before Begin on each draw, so the window returns to this place even if it is dragged.
    ImGui::SetNextWindowPos(ImVec2(32.0f, 50.0f));
    ImGui::SetNextWindowSize(ImVec2(300.0f, 210.0f));
    ImGui::Begin("Frame Stats", nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    // The default font is 13 px; the style asks for its own size.
    ImGui::SetWindowFontScale(m_Style.fontSize / ImGui::GetFont()->FontSize);
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(m_Style.textColor));
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    ImGui::PopStyleColor();
    ImGui::End();
    ImGui::PopStyleColor();
}
