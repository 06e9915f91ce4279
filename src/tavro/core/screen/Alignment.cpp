/*
 * Computes where an object belongs in world space relative to the edges or centre of the camera's
 * view, and the offsets that lead back from a position. SetAlignment moves the object once, from
 * Awake or Start depending on awakeApply, so a later change of the camera or the screen needs
 * another call. Both calculations are static, treat the two axes separately and read the bounds
 * anew each time.
 */
#include "tavro/core/screen/Alignment.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "tavro/core/screen/GetScreen.h"

namespace Tavro {
namespace {
// (position - centre) over the half screen, 0 when the half screen is empty.
float RelativeOffset(float position, float centre, float edge) {
    // The absolute value leaves the sign to the position alone: with centre 1 and edge 5, position
    // 3 gives 0.5 and position -1 gives -0.5.
    float half = std::abs(edge - centre);
    return half == 0.0f ? 0.0f : (position - centre) / half;
}
}  // namespace

void Alignment::Awake() {
    if (awakeApply) SetAlignment();
}

void Alignment::Start() {
    if (!awakeApply) SetAlignment();
}

void Alignment::SetAlignment() {
    // relative overrides the alignment of both axes, even one set to none, and the offsets are
    // then read as fractions.
    hAlignment horizontal = relative ? hAlignment::centerRelative : hAlign;
    vAlignment vertical = relative ? vAlignment::centerRelative : vAlign;
    transform()->SetPosition(CalculatePosition(transform()->Position(), GetScreen::FindCamera(), horizontal,
                                               vertical, xOffset, yOffset));
}

Engine::Vector3 Alignment::CalculatePosition(const Engine::Vector3& current, Engine::Camera* mainCamera,
                                             hAlignment horizontal, vAlignment vertical, float xOffset,
                                             float yOffset) {
    Engine::Camera* camera = mainCamera ? mainCamera : GetScreen::FindCamera();
    Engine::Vector3 min = GetScreen::MinWorld(camera);
    Engine::Vector3 max = GetScreen::MaxWorld(camera);
    Engine::Vector3 cam = GetScreen::CameraPosition(camera);
    // Starting from the current position keeps z and the value of an axis whose alignment is none.
    Engine::Vector3 result = current;
    switch (horizontal) {
        case hAlignment::none: break;
        case hAlignment::left: result.x = min.x + xOffset; break;
        case hAlignment::center: result.x = cam.x + xOffset; break;
        // Offsets are added at both edges, so moving inwards from the right takes a negative one:
        // edge 5 with offset -1 gives 4.
        case hAlignment::right: result.x = max.x + xOffset; break;
        // With the camera at 1 and the right edge at 5, an offset of 0.5 gives 1 + 4 * 0.5 = 3.
        case hAlignment::centerRelative: result.x = cam.x + std::abs(max.x - cam.x) * xOffset; break;
    }
    switch (vertical) {
        case vAlignment::none: break;
        case vAlignment::top: result.y = max.y + yOffset; break;
        case vAlignment::center: result.y = cam.y + yOffset; break;
        case vAlignment::bottom: result.y = min.y + yOffset; break;
        case vAlignment::centerRelative: result.y = cam.y + std::abs(max.y - cam.y) * yOffset; break;
    }
    return result;
}

Engine::Vector2 Alignment::CalculateOffsetForPosition(const Engine::Vector3& position, Engine::Camera* mainCamera,
                                                      hAlignment horizontal, vAlignment vertical) {
    Engine::Camera* camera = mainCamera ? mainCamera : GetScreen::FindCamera();
    Engine::Vector3 min = GetScreen::MinWorld(camera);
    Engine::Vector3 max = GetScreen::MaxWorld(camera);
    Engine::Vector3 cam = GetScreen::CameraPosition(camera);
    Engine::Vector2 offset;
    // Each case undoes its counterpart in CalculatePosition, so the two must change together: x 4
    // at a right edge of 5 gives -1, which leads back to 4.
    switch (horizontal) {
        case hAlignment::none: break;
        case hAlignment::left: offset.x = position.x - min.x; break;
        case hAlignment::center: offset.x = position.x - cam.x; break;
        case hAlignment::right: offset.x = position.x - max.x; break;
        case hAlignment::centerRelative: offset.x = RelativeOffset(position.x, cam.x, max.x); break;
    }
    switch (vertical) {
        case vAlignment::none: break;
        case vAlignment::top: offset.y = position.y - max.y; break;
        case vAlignment::center: offset.y = position.y - cam.y; break;
        case vAlignment::bottom: offset.y = position.y - min.y; break;
        // For a view without height this gives 0, and CalculatePosition then returns the centre,
        // not the original y.
        case vAlignment::centerRelative: offset.y = RelativeOffset(position.y, cam.y, max.y); break;
    }
    return offset;
}

void Alignment::GetRelativePosition() {
    Engine::Vector2 offset =
        CalculateOffsetForPosition(transform()->Position(), GetScreen::FindCamera(), hAlign, vAlign);
    xOffset = offset.x;
    yOffset = offset.y;
    hAlign = hAlignment::centerRelative;
    vAlign = vAlignment::centerRelative;
}

}  // namespace Tavro
