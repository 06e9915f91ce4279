#include "engine/input/Input.h"

namespace Engine {
namespace {
struct InputState {
    std::vector<Touch> touches;
    int64_t reads = 0;
};
InputState& S() {
    static InputState s;
    return s;
}
}  // namespace

int32_t Input::TouchCount() {
    ++S().reads;
    return static_cast<int32_t>(S().touches.size());
}

Touch Input::GetTouch(int32_t index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int32_t>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

void Input::SetTouches(std::vector<Touch> touches) { S().touches = std::move(touches); }
int64_t Input::TouchReads() { return S().reads; }
void Input::ResetForTests() { S() = InputState{}; }

}  // namespace Engine
