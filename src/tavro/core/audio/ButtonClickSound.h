#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/EventSystemHandlers.h"

namespace Tavro {

// Plays the settings' click sound, heard also while the listener is paused, and vibrates briefly on every
// click on its object. At most one per object.
class ButtonClickSound : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    static constexpr int64_t kVibrationMilliseconds = 20;

    void Play();
    void OnPointerClick(Engine::PointerEventData& eventData) override;
};

}  // namespace Tavro
