#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace Engine {
class RectTransform;
}

namespace Tavro::Utility {

// Stretches its UI rectangle over the device's safe area (through the anchors), following changes every frame.
class SafeAreaContainer : public Engine::Behaviour {
public:
    bool ignoreX = false;  // editor data may name it "IgnoreX"
    bool ignoreY = false;  // editor data may name it "IgnoreY"
    Engine::Ref<Engine::RectTransform> container;
    Engine::Rect lastSafeArea;  // pixels

    // Applies the safe area when it differs from lastSafeArea.
    void Refresh();
    // Reads the safe area and applies it to rect; while the screen has no size yet it retries next frame.
    static void Refresh(Engine::RectTransform* rect, bool IgnoreX, bool IgnoreY);

    // The device's safe area in pixels from the bottom-left corner.
    static Engine::Rect SafeArea();
    // World points of its lower-left corner, upper-right corner and centre at screen depth 0, through
    // GetScreen::FindCamera().
    static Engine::Vector3 MinSafeAreaWorld();
    static Engine::Vector3 MaxSafeAreaWorld();
    static Engine::Vector3 CenterSafeAreaWorld();
    static float left() { return MinSafeAreaWorld().x; }
    static float right() { return MaxSafeAreaWorld().x; }
    static float bottom() { return MinSafeAreaWorld().y; }
    static float top() { return MaxSafeAreaWorld().y; }

    void Awake() override;
    void Update() override;

private:
    static void Apply(Engine::RectTransform* rect, const Engine::Rect& area, bool IgnoreX, bool IgnoreY);
};

}  // namespace Tavro::Utility
