#include "engine/debug/Gizmos.h"

#include <utility>

namespace Engine {

namespace {
struct GizmoState {
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Gizmos::LineSink sink;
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
}

void Gizmos::SetLineSink(LineSink sink) {
    auto& state = State();
    state.sink = std::move(sink);
    state.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace Engine
