#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventSystemHandlers.h"

namespace Engine {

class Graphic;
class RectTransform;

// The tint of each state of a selectable control.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;  // 1 .. 5
    float fadeDuration = 0.1f;     // seconds, unscaled
};

class Selectable;

// Where keyboard navigation goes from a control.
struct Navigation {
    enum class Mode : int32_t { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
    Mode mode = Mode::Automatic;
    bool wrapAround = false;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
};

// Base of the controls a pointer or the keyboard can select and press. The tint toward the target graphic is
// kept as data (the renderer will read CurrentTint).
class Selectable : public Behaviour,
                   public IMoveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition : int32_t { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState : int32_t { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    // Enabled selectables, in the order they were enabled.
    static std::vector<Selectable*> allSelectables();

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Its own flag and every canvas group above it allow interaction.
    bool IsInteractable() const;
    Transition transition() const { return transition_; }
    void SetTransition(Transition value);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& value);
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* value);
    const Navigation& navigation() const { return navigation_; }
    void SetNavigation(const Navigation& value) { navigation_ = value; }

    SelectionState currentSelectionState() const;
    // The tint the target graphic shows now: fading over colors().fadeDuration toward the state's colour
    // times the multiplier; white without a colour-tint transition.
    Color CurrentTint() const;
    Color TargetTint() const { return tintTo_; }

    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;
    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;
    // Makes it the event system's selected object.
    virtual void Select();

    void OnMove(AxisEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    bool IsPressed() const;
    bool isPointerInside() const { return pointerInside_; }
    // Re-reads the state after an event and starts the tint toward it.
    void EvaluateAndTransition(bool instant = false);

private:
    Selectable* FindSelectable(Vector3 direction) const;
    void Navigate(AxisEventData& eventData, Selectable* target);
    Color StateColor(SelectionState state) const;
    Color FadedTint() const;  // along the fade last started

    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    Navigation navigation_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    Color tintFrom_ = Color::White();
    Color tintTo_ = Color::White();
    float tintStart_ = 0.0f;  // unscaled seconds
    float tintDuration_ = 0.0f;
};

}  // namespace Engine
