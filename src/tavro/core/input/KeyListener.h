#pragma once
#include <list>

#include "engine/events/Action.h"
#include "engine/input/KeyCode.h"
#include "tavro/core/SafeEvent.h"
#include "tavro/core/services/AgentObject.h"

namespace Tavro {

// The back-key listener: every handler hears every listed key that went down this frame (Escape, the
// Android back key, is listed from the start) and checks the key itself. Silent while a scene transition
// runs. The agent is enabled only while it has handlers and keys. Main thread only.
class KeyListener : public AgentObject<KeyListener> {
public:
    using KeyHandler = Engine::Action<Engine::KeyCode>;

    class KeyPressedEvent {
    public:
        // Makes the agent when missing and enables it.
        KeyPressedEvent& operator+=(KeyHandler handler);
        // The last handler removed disables the agent.
        KeyPressedEvent& operator-=(const KeyHandler& handler);
    };
    static KeyPressedEvent OnKeyPressed() { return {}; }

    // Lists the key unless it is listed, and adds the handler when given.
    static void AddKey(Engine::KeyCode key, KeyHandler handler = {});
    // Unlists the key for every handler; with no key left the agent is disabled.
    static void RemoveKey(Engine::KeyCode key);

    void Awake() override;
    void Update() override;

    // Test hook: no handlers, Escape the only key.
    static void ResetForTests();

private:
    static void SetAgentEnabled(bool enabled);

    static inline SafeEvent<KeyHandler> on_key_pressed;
    static inline std::list<Engine::KeyCode> keys_to_check{Engine::KeyCode::Escape};
};

}  // namespace Tavro
