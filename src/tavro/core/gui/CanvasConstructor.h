#pragma once
#include <cstdint>
#include <string>

#include "engine/ui/Canvas.h"

namespace Engine {
class RectTransform;
}

namespace Tavro {

// Builds plain interface from code, without templates.
// PENDING(CanvasConstructor): rows, texts, buttons, toggles, scroll views and input fields come next.
class CanvasConstructor {
public:
    // Object nameObj with a canvas of that render mode, a graphic raycaster and a canvas scaler that scales with
    // the screen size and expands to match; then makes sure an event system exists.
    static Engine::Canvas* CreateCanvas(const std::string& nameObj, Engine::RenderMode renderMode,
                                        Engine::RectTransform*& rect);
    static Engine::RectTransform* CreateCanvas(const std::string& nameObj, Engine::RenderMode renderMode,
                                               int32_t sortingOrder);
    // When no event system is current: object "EventSystem" with an event system and the standard pointer-and-
    // keyboard input module, forced active. It belongs to the current scene, so callers repeat this after scene
    // switches.
    static void CreateEventSystemIfNotExist();
};

}  // namespace Tavro
