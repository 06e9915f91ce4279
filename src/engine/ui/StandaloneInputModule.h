#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

// Turns one kind of input into UI events for the event system on its object.
class BaseInputModule : public Behaviour {};

// Pointer (mouse and touch) and keyboard input.
class StandaloneInputModule : public BaseInputModule {
public:
    // Process input even when the module would not otherwise be the active one.
    bool ForceModuleActive() const { return forceModuleActive_; }
    void SetForceModuleActive(bool value) { forceModuleActive_ = value; }

private:
    bool forceModuleActive_ = false;
};

}  // namespace Engine
