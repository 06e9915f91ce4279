#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Graphic;
class ToggleGroup;

// An on/off control; in a group, turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    enum class ToggleTransition : int32_t { None = 0, Fade = 1 };

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    Event<bool>& onValueChanged() { return onValueChanged_; }

    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    // The mark shown while on.
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* value);
    ToggleTransition toggleTransition() const { return toggleTransition_; }
    void SetToggleTransition(ToggleTransition value) { toggleTransition_ = value; }
    // The alpha the mark fades to: 1 while on, 0 while off.
    float GraphicAlpha() const { return isOn_ ? 1.0f : 0.0f; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    static constexpr float kFadeDuration = 0.1f;  // seconds, unscaled
    void PlayEffect(bool instant);
    void Set(bool value, bool sendCallback);
    void SetGroup(ToggleGroup* group, bool setMemberValue);
    void InternalToggle();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
    ToggleTransition toggleTransition_ = ToggleTransition::Fade;
    Event<bool> onValueChanged_;
};

}  // namespace Engine
