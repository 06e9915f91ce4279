/*
 * Converts the device's safe area from pixels to anchor fractions and writes them to a UI
 * rectangle. Awake finds the rectangle, then Update calls Refresh, which compares the area with
 * the last one and passes a changed one to Apply. The static Refresh skips that comparison and
 * serves any rectangle, including the retry queued by Apply.
 */
#include "tavro/core/utility/SafeAreaContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/io/Log.h"
#include "engine/ui/RectTransform.h"
#include "tavro/core/screen/GetScreen.h"
#include "tavro/core/services/NextFrameCall.h"

namespace Tavro::Utility {

void SafeAreaContainer::Awake() {
    container = GetComponent<Engine::RectTransform>();
    if (!container) {
        Engine::Log::Error("Cannot apply safe area - no RectTransform found on " + gameObject()->Name(), this);
        return;
    }
    Refresh();
}

void SafeAreaContainer::Update() { Refresh(); }

void SafeAreaContainer::Refresh() {
    // Stays null after a failed lookup in Awake, so Update then does nothing instead of logging
    // each frame.
    if (!container) return;
    Engine::Rect area = SafeArea();
    if (area == lastSafeArea) return;
    lastSafeArea = area;
    Apply(container, area, ignoreX, ignoreY);
}

void SafeAreaContainer::Refresh(Engine::RectTransform* rect, bool IgnoreX, bool IgnoreY) {
    if (!rect) return;
    Apply(rect, SafeArea(), IgnoreX, IgnoreY);
}

void SafeAreaContainer::Apply(Engine::RectTransform* rect, const Engine::Rect& area, bool IgnoreX, bool IgnoreY) {
    auto screenWidth = static_cast<float>(Engine::Screen::Width());
    auto screenHeight = static_cast<float>(Engine::Screen::Height());
    float x = IgnoreX ? 0.0f : area.x;
    float y = IgnoreY ? 0.0f : area.y;
    // Guards the divisions below. The member Refresh has already stored this area and will skip it
    // next time, so the queued call must finish the work; it reads the area afresh.
    if (screenWidth < 1.0f || screenHeight < 1.0f) {
        // The rectangle may be destroyed before the queue drains.
        NextFrameCall::Add([target = Engine::Ref<Engine::RectTransform>(rect), IgnoreX, IgnoreY] {
            if (target) Refresh(target.Get(), IgnoreX, IgnoreY);
        });
        return;
    }
    // An ignored axis starts at 0 and spans the full screen, giving anchors 0 and 1.
    float w = IgnoreX ? screenWidth : area.width;
    float h = IgnoreY ? screenHeight : area.height;
    // On a 1000 x 2000 screen, an area at y = 100 with height 1800 gives y anchors 0.05 and 0.95.
    rect->SetAnchorMin({x / screenWidth, y / screenHeight});
    rect->SetAnchorMax({(x + w) / screenWidth, (y + h) / screenHeight});
}

Engine::Rect SafeAreaContainer::SafeArea() { return Engine::Screen::SafeArea(); }

Engine::Vector3 SafeAreaContainer::MinSafeAreaWorld() {
    Engine::Rect area = SafeArea();
    return GetScreen::ScreenToWorldPoint({area.XMin(), area.YMin(), 0.0f});
}

Engine::Vector3 SafeAreaContainer::MaxSafeAreaWorld() {
    Engine::Rect area = SafeArea();
    return GetScreen::ScreenToWorldPoint({area.XMax(), area.YMax(), 0.0f});
}

Engine::Vector3 SafeAreaContainer::CenterSafeAreaWorld() {
    Engine::Vector2 centre = SafeArea().Center();
    return GetScreen::ScreenToWorldPoint({centre.x, centre.y, 0.0f});
}

}  // namespace Tavro::Utility
