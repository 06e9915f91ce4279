#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

class BaseInputModule;

// Routes input to the UI. The current one is the earliest enabled of the enabled event systems; pointer routing
// to the topmost raycast target (see EventSystemHandlers.h) is to come.
class EventSystem : public Behaviour {
public:
    // Null when no event system is enabled.
    static EventSystem* current();

    // The input module on the same object, if any.
    BaseInputModule* currentInputModule() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
