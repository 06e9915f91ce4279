#pragma once
#include <cstdint>

#include "engine/events/Action.h"

struct ImDrawData;
struct ImGuiContext;

namespace Engine {

// Dear ImGui for debug panels. The context is made on first use; from then on every frame, after LateUpdate
// and before the render pipeline, opens an ImGui frame (display size from Screen, delta time from the
// unscaled frame time), lets each panel draw and ends it with ImGui::Render(); the pipeline draws the result.
class ImGuiLayer {
public:
    static ImGuiContext* Context();
    // The panel calls ImGui (ImGui::Begin ... ImGui::End) once per frame; a panel bound to an engine object
    // stops with the object. A failing panel is logged and the others still draw.
    static int32_t AddPanel(Action<> draw);
    static void RemovePanel(int32_t id);
    // The draw data of the last frame, or null before the first (asking makes no context).
    static ImDrawData* DrawData();
};

}  // namespace Engine
