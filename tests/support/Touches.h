#pragma once
#include "engine/core/HeadlessRunner.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

namespace TestSupport {

// A finger down and up at p on two frames, then a frame without touches.
inline void TapScreen(Engine::HeadlessRunner& runner, Engine::Vector2 p) {
    for (Engine::TouchPhase phase : {Engine::TouchPhase::Began, Engine::TouchPhase::Ended}) {
        Engine::Touch t;
        t.position = p;
        t.phase = phase;
        Engine::Input::SetTouches({t});
        runner.Step();
    }
    Engine::Input::SetTouches({});
    runner.Step();
}

}  // namespace TestSupport
