/*
 * Compares the screen's proportions with a table of aspects and rescales the camera's orthographic
 * size by the first entry the screen reaches. Awake runs the scan, Proportion makes each entry
 * comparable, and SizeForAspect computes the new size. The scan stops at its first match, so
 * entries must run from the largest proportion to the smallest.
 */
#include "tavro/core/screen/SmartAspectRatio.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace Tavro {
namespace {
// What an aspect without height counts as: below every screen.
constexpr float kNoHeight = -21474836.0f;

// x / y to two decimals, truncated toward zero.
float Proportion(const SmartAspectRatio::Aspect& aspect) {
    if (aspect.y == 0) return kNoHeight;
    return std::trunc(static_cast<float>(aspect.x) / static_cast<float>(aspect.y) * 100.0f) / 100.0f;
}
}  // namespace

std::vector<SmartAspectRatio::Aspect> SmartAspectRatio::DefaultAspects() {
    return {{13, 6, 1.0f}, {37, 18, 1.0f}, {18, 9, 1.0f}, {16, 9, 0.0f},
            {17, 10, 2.0f}, {16, 10, 2.0f}, {3, 2, 1.0f}, {4, 3, 1.0f}};
}

// The fraction slides the divisor from defaultAspect at 0 to aspect at 2. Size 6 with default 2
// and aspect 1 gives 6, 8 and 12 for fractions 0, 1 and 2.
float SmartAspectRatio::SizeForAspect(float size, float aspect, float fraction, float defaultAspect) {
    return size * defaultAspect / ((defaultAspect - aspect) * (1.0f - fraction / 2.0f) + aspect);
}

void SmartAspectRatio::Awake() {
    auto* camera = GetComponent<Engine::Camera>();
    if (!camera) camera = gameObject()->AddComponent<Engine::Camera>();
    auto width = static_cast<float>(Engine::Screen::Width());
    auto height = static_cast<float>(Engine::Screen::Height());
    float ratio, defaultAspect;
    if (height < width) {
        ratio = width / height;
        defaultAspect = static_cast<float>(defaultAspectX) / static_cast<float>(defaultAspectY);
    } else {
        ratio = height / width;
        defaultAspect = static_cast<float>(defaultAspectY) / static_cast<float>(defaultAspectX);
    }
    if (Engine::Mathf::Approximately(ratio, defaultAspect)) return;

    // The screen is rounded but the table truncated, so 1366 by 768 gives 1.78, which fails 18:9
    // at 2.00 and reaches 16:9 at 1.77.
    float rounded = Engine::Mathf::Round(ratio * 100.0f) / 100.0f;
    for (const Aspect& aspect : aspects) {
        float proportion = Proportion(aspect);
        if (rounded > proportion || Engine::Mathf::Approximately(rounded, proportion)) {
            if (aspect.type != 0.0f)
                camera->SetOrthographicSize(
                    SizeForAspect(camera->OrthographicSize(), camera->Aspect(), aspect.type, defaultAspect));
            break;
        }
    }
    Engine::Object::Destroy(this);
}

}  // namespace Tavro
