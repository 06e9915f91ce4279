/*
 * Keeps the current colour, an optional sink and the collected line vertices in one static state.
 * DrawLine hands a line to the sink at once, whether or not drawing is enabled, and stores it only
 * while it is; stored lines stay until ClearLines or until drawing is switched off.
 */
#include "engine/debug/Gizmos.h"

#include <utility>

#include "engine/debug/GizmosInternal.h"

namespace Engine {

namespace {
struct GizmoState {
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Gizmos::LineSink sink;
    bool drawEnabled = false;
    std::vector<LineVertex> lines;
};
GizmoState& State() {
    static GizmoState state;
    return state;
}
}  // namespace

Color Gizmos::color() { return State().color; }
void Gizmos::SetColor(const Color& value) { State().color = value; }

void Gizmos::DrawLine(const Vector3& from, const Vector3& to) {
    auto& state = State();
    if (state.sink) state.sink(from, to, state.color);
    // Without a render to take them (no camera yet) lines would pile up.
    constexpr size_t kMaxVertices = 1 << 20;
    // Vertices go in as pairs, so the size is even and stops exactly at 1048576, which is 524288
    // lines.
    if (!state.drawEnabled || state.lines.size() >= kMaxVertices) return;
    const Color32 c = state.color;
    state.lines.push_back({from, c});
    state.lines.push_back({to, c});
}

bool Gizmos::DrawEnabled() { return State().drawEnabled; }

void Gizmos::SetDrawEnabled(bool enabled) {
    auto& state = State();
    state.drawEnabled = enabled;
    if (!enabled) state.lines.clear();
}

void Gizmos::SetLineSink(LineSink sink) {
    auto& state = State();
    state.sink = std::move(sink);
    state.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

const std::vector<LineVertex>& GizmosInternal::Lines() { return State().lines; }
void GizmosInternal::ClearLines() { State().lines.clear(); }

}  // namespace Engine
