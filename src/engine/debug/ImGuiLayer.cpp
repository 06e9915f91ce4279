#include "engine/debug/ImGuiLayer.h"

#include <imgui.h>

#include <exception>
#include <string>
#include <vector>

#include "engine/core/LazyFrameHook.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"

namespace Engine {
namespace {
struct Panel {
    int32_t id;
    Action<> draw;
};

struct LayerState {
    ImGuiContext* context = nullptr;
    std::vector<Panel> panels;
    int32_t nextId = 1;
    bool frameDone = false;  // a frame was rendered in this context

    LayerState() = default;
    LayerState(const LayerState&) = delete;
    LayerState& operator=(const LayerState&) = delete;
    ~LayerState() { Destroy(); }
    void Destroy() {
        if (context) ImGui::DestroyContext(context);
        context = nullptr;
        panels.clear();
        frameDone = false;
    }
};
LayerState& S() {
    static LayerState s;
    return s;
}

void RunFrame() {
    auto& s = S();
    if (!s.context) return;
    ImGui::SetCurrentContext(s.context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    float dt = Time::UnscaledDeltaTime();
    io.DeltaTime = dt > 0.0f ? dt : 1e-6f;  // ImGui requires a positive step; a zero-length frame gets a tick
    ImGui::NewFrame();
    std::vector<Panel> panels = s.panels;  // a panel may add or remove panels
    for (auto& p : panels) {
        try {
            p.draw();
        } catch (const std::exception& e) {
            Log::Exception(std::string("ImGui panel: ") + e.what());
        }
    }
    ImGui::Render();
    s.frameDone = true;
}

LayerState& State() {
    // Before the render pipeline (order 0), which draws this frame's result.
    static LazyFrameHook hook(FramePhase::PostLateUpdate, -100, RunFrame);
    auto& s = S();
    // A context of an earlier run keeps that run's panels and windows.
    if (hook.Ensure()) s.Destroy();
    if (!s.context) {
        s.context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no imgui.ini next to the game
        io.LogFilename = nullptr;
        // Without a renderer backend nobody builds the font atlas, and NewFrame needs it built.
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    }
    ImGui::SetCurrentContext(s.context);
    return s;
}
}  // namespace

ImGuiContext* ImGuiLayer::Context() { return State().context; }

int32_t ImGuiLayer::AddPanel(Action<> draw) {
    auto& s = State();
    int32_t id = s.nextId++;
    s.panels.push_back({id, std::move(draw)});
    return id;
}

void ImGuiLayer::RemovePanel(int32_t id) {
    std::erase_if(S().panels, [&](const Panel& p) { return p.id == id; });
}

ImDrawData* ImGuiLayer::DrawData() {
    if (!S().context) return nullptr;  // asking makes no context
    auto& s = State();
    return s.frameDone ? ImGui::GetDrawData() : nullptr;
}

}  // namespace Engine
