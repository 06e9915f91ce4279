#pragma once
#include "engine/events/Action.h"
#include "tavro/core/SafeEvent.h"
#include "tavro/core/services/AgentObject.h"

namespace Tavro {

// Tells when the screen turns between landscape and portrait. Main thread only.
class OrientationMonitor : public AgentObject<OrientationMonitor> {
public:
    class OrientationChangedEvent {
    public:
        // Taken only when the device may turn by itself both to a landscape and to a portrait orientation;
        // otherwise silently dropped.
        OrientationChangedEvent& operator+=(Engine::Action<> handler);
        // The last handler removed disables the agent.
        OrientationChangedEvent& operator-=(const Engine::Action<>& handler);
    };
    static OrientationChangedEvent OnOrientationChanged() { return {}; }

    // Makes the agent when missing.
    static bool IsLandscape();

    void Awake() override;
    void Update() override;

    // Test hook: no handlers.
    static void ResetForTests();

    bool landscape = false;

private:
    static bool ScreenIsLandscape();

    static inline SafeEvent<Engine::Action<>> changed;
};

}  // namespace Tavro
