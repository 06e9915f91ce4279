#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"

namespace Engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int32_t fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;
    Vector2 deltaPosition;
    float deltaTime = 0.0f;
    int32_t tapCount = 0;
    TouchPhase phase = TouchPhase::Began;
};

// The device's input as the frame sees it; the headless backend is scripted by tests.
class Input {
public:
    static int32_t TouchCount();
    static Touch GetTouch(int32_t index);
    static void SetTouches(std::vector<Touch> touches);
    // How many times the touch list was read (a test probe for caching readers).
    static int64_t TouchReads();
    static void ResetForTests();
};

}  // namespace Engine
