/*
 * Computes a world position from screen bounds, an alignment per axis and an offset, and moves the
 * object there once, in Awake or in Start. The static calculations touch no component, so other
 * code can use them to place a point or to recover the offset of an existing one.
 */
#include "tavro/core/utility/SafeAreaAlignment.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "tavro/core/screen/GetScreen.h"

namespace Tavro::Utility {

void SafeAreaAlignment::Awake() {
    if (awakeApply) SetAlignment();
}

void SafeAreaAlignment::Start() {
    // Complements the test in Awake, so one awakeApply value leads to a single placement, not two.
    if (!awakeApply) SetAlignment();
}

void SafeAreaAlignment::SetAlignment() {
    transform()->SetPosition(CalculatePosition(transform()->Position(), GetScreen::FindCamera(), hAlign, vAlign,
                                               xOffset, yOffset, relativeSafeArea));
}

Engine::Vector3 SafeAreaAlignment::CalculatePosition(const Engine::Vector3& current, Engine::Camera* mainCamera,
                                                     hAlignment horizontal, vAlignment vertical, float xOffset,
                                                     float yOffset, bool relativeSafeArea) {
    Engine::Camera* camera = mainCamera ? mainCamera : GetScreen::FindCamera();
    Engine::Vector3 min, max, centre;
    if (relativeSafeArea) {
        Engine::Rect area = Engine::Screen::SafeArea();
        // Screen corners become world points here, so the offsets below are in world units in both
        // branches.
        min = GetScreen::ScreenToWorldPoint({area.XMin(), area.YMin(), 0.0f}, camera);
        max = GetScreen::ScreenToWorldPoint({area.XMax(), area.YMax(), 0.0f}, camera);
        centre = GetScreen::ScreenToWorldPoint({area.Center().x, area.Center().y, 0.0f}, camera);
    } else {
        min = GetScreen::MinWorld(camera);
        max = GetScreen::MaxWorld(camera);
        centre = GetScreen::CameraPosition(camera);
    }
    // Starting from the current position leaves z and any axis set to none untouched.
    Engine::Vector3 result = current;
    switch (horizontal) {
        case hAlignment::none: break;
        case hAlignment::left: result.x = min.x + xOffset; break;
        case hAlignment::center: result.x = centre.x + xOffset; break;
        case hAlignment::right: result.x = max.x + xOffset; break;
    }
    switch (vertical) {
        case vAlignment::none: break;
        // World y grows upwards, so top pairs with max and bottom with min.
        case vAlignment::top: result.y = max.y + yOffset; break;
        case vAlignment::center: result.y = centre.y + yOffset; break;
        case vAlignment::bottom: result.y = min.y + yOffset; break;
    }
    return result;
}

// The inverse of CalculatePosition with relativeSafeArea false: for a right edge at 5, position
// 4.5 yields -0.5, and passing that offset back gives 4.5 again. Keep both switches in step, or
// the round trip breaks.
Engine::Vector2 SafeAreaAlignment::CalculateOffsetForPosition(const Engine::Vector3& position,
                                                              Engine::Camera* mainCamera, hAlignment horizontal,
                                                              vAlignment vertical) {
    Engine::Camera* camera = mainCamera ? mainCamera : GetScreen::FindCamera();
    Engine::Vector3 min = GetScreen::MinWorld(camera);
    Engine::Vector3 max = GetScreen::MaxWorld(camera);
    Engine::Vector3 cam = GetScreen::CameraPosition(camera);
    Engine::Vector2 offset;
    switch (horizontal) {
        case hAlignment::none: break;
        case hAlignment::left: offset.x = position.x - min.x; break;
        case hAlignment::center: offset.x = position.x - cam.x; break;
        case hAlignment::right: offset.x = position.x - max.x; break;
    }
    switch (vertical) {
        case vAlignment::none: break;
        case vAlignment::top: offset.y = position.y - max.y; break;
        case vAlignment::center: offset.y = position.y - cam.y; break;
        case vAlignment::bottom: offset.y = position.y - min.y; break;
    }
    return offset;
}

}  // namespace Tavro::Utility
