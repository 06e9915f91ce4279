#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/events/Action.h"
#include "engine/events/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/ui/Canvas.h"

namespace Engine {
class Button;
class Font;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Text;
class Toggle;
class Transform;
}  // namespace Engine

namespace Tavro {

// Builds plain interface from code, without templates. Every creating operation makes a new object with a
// RectTransform, of the given name, under the given parent without keeping its world position. The developer
// menu's windows derive from it.
class CanvasConstructor {
public:
    // The look of an on/off toggle: the flag covers the left half in green while on, the right half in red
    // while off. Kept alive by the toggle's change listener.
    class ChangeToggle {
    public:
        using ChangeEvent = Engine::Event<ChangeToggle&, bool>;

        ChangeToggle(Engine::Image* background, Engine::Text* label, Engine::Toggle* toggle);

        // Places and colours the flag, then raises OnChangeEvent.
        void OnChange(bool isOn);
        ChangeEvent& OnChangeEvent() { return onChangeEvent_; }

        Engine::Ref<Engine::Image> background;
        Engine::Ref<Engine::Text> label;
        Engine::Ref<Engine::Toggle> toggle;

    private:
        ChangeEvent onChangeEvent_;
    };
    using ToggleChanged = Engine::Action<ChangeToggle&, bool>;

    // (190, 200, 200) / 255: buttons and toggles.
    static constexpr Engine::Color kGrey{0.745098f, 0.784314f, 0.784314f, 1.0f};
    static constexpr Engine::Color kToggleOn{150.0f / 255.0f, 220.0f / 255.0f, 160.0f / 255.0f, 1.0f};
    static constexpr Engine::Color kToggleOff{215.0f / 255.0f, 160.0f / 255.0f, 160.0f / 255.0f, 1.0f};
    static constexpr Engine::Color kRectViewColor{0.8f, 0.8f, 0.8f, 0.3f};

    // Object nameObj filling the service canvas.
    explicit CanvasConstructor(const std::string& nameObj);
    // Object nameObj filling canvasRect.
    CanvasConstructor(const std::string& nameObj, Engine::RectTransform* canvasRect);
    virtual ~CanvasConstructor() = default;
    CanvasConstructor(const CanvasConstructor&) = delete;
    CanvasConstructor& operator=(const CanvasConstructor&) = delete;

    Engine::Ref<Engine::GameObject> baseObject;
    Engine::Ref<Engine::RectTransform> baseTran;

    // Object nameObj with a canvas of that render mode, a graphic raycaster and a canvas scaler that scales with
    // the screen size and expands to match; then makes sure an event system exists.
    static Engine::Canvas* CreateCanvas(const std::string& nameObj, Engine::RenderMode renderMode,
                                        Engine::RectTransform*& rect);
    static Engine::RectTransform* CreateCanvas(const std::string& nameObj, Engine::RenderMode renderMode,
                                               int32_t sortingOrder);
    // "SimpleCanvas": a screen-space overlay beneath the other canvases (sorting order -500), reference
    // resolution 700 x 700.
    static Engine::RectTransform* CreateSimpleCanvas();
    // When no event system is current: object "EventSystem" with an event system and the standard pointer-and-
    // keyboard input module, forced active. It belongs to the current scene, so callers repeat this after scene
    // switches.
    static void CreateEventSystemIfNotExist();

    static Engine::GameObject* AddObject(const std::string& name, Engine::Transform* parent,
                                         Engine::RectTransform*& tran);
    static Engine::GameObject* AddObject(const std::string& name, Engine::RectTransform* parent,
                                         Engine::RectTransform*& tran);
    // Anchors from (anchor.x, anchor.y) to (anchor.z, anchor.w); anchored position (rect.x, rect.y); size delta
    // (rect.width, rect.height).
    static Engine::GameObject* AddObject(const std::string& name, Engine::RectTransform* parent,
                                         Engine::RectTransform*& tran, const Engine::Vector4& anchor,
                                         const Engine::Rect& rect, float pivotX, float pivotY);
    static Engine::GameObject* AddObject(const std::string& name, Engine::RectTransform* parent,
                                         const Engine::Vector4& anchor, const Engine::Rect& rect, float pivotX,
                                         float pivotY);

    // "Horizontal" with a horizontal layout group, spacing 10, padding 5 on every side.
    static Engine::RectTransform* AddHorizontal(Engine::RectTransform* parent);
    // The same as a full-width row `height` tall whose top edge lies positionY below the parent's top.
    static Engine::RectTransform* AddHorizontal(Engine::RectTransform* parent, float height, float positionY);
    // "Vertical" with a vertical layout group of the toolkit's defaults.
    static Engine::RectTransform* AddVertical(Engine::RectTransform* parent);

    // "Text" placed as by AddObject: the default font, best fit, black, centred.
    static Engine::Text* AddText(Engine::RectTransform* parent, const Engine::Vector4& anchor, const Engine::Rect& rect,
                                 float pivotX, float pivotY);
    static Engine::Text* AddText(Engine::RectTransform* parent, const Engine::Vector2& anchorMin,
                                 const Engine::Vector2& anchorMax, float height);
    // A full-width text `height` tall whose top edge lies positionY below the parent's top.
    static Engine::Text* AddText(const std::string& label, Engine::RectTransform* parent, float height,
                                 float positionY);

    // "Button": a grey image, a button with onClick among its click listeners, and a text filling it.
    static Engine::Button* AddButton(Engine::RectTransform* parent, const std::string& label, Engine::Action<> onClick);
    // "Toggle": a grey image, a toggle and a text filling it; the flag "Flag" shows the state. onChange hears
    // the changes after the initial state, not the initial state itself.
    static Engine::Toggle* AddToggle(Engine::RectTransform* parent, const std::string& label, bool isOn,
                                     ToggleChanged onChange);
    // "RectView", a vertical-only scroll view over its own rectangle, masked, with the scroll content "Content"
    // contentHeight tall at its top. Returns the content; viewTran is the view.
    static Engine::RectTransform* AddRectView(Engine::RectTransform* parent, float contentHeight,
                                              Engine::RectTransform*& viewTran);
    // "InputField": an image, an input field and its text component filling it, without rich text.
    static Engine::InputField* AddInputField(Engine::RectTransform* parent);

    // The font of every text made here: the built-in "Arial.ttf", else the engine's default font. Looked up once.
    static const Engine::Font* defaultFont();
    // Test hook: the next text looks the font up again.
    static void ResetDefaultFontForTests();

private:
    static inline const Engine::Font* s_defaultFont = nullptr;
    static inline bool s_defaultFontLoaded = false;
};

}  // namespace Tavro
