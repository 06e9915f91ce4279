/*
 * Polls the listed keys in each enabled frame and passes those that went down to the shared
 * handlers. Handlers and keys are static, so they do not depend on a particular agent; changes to
 * either switch the agent's Update on or off through SetAgentEnabled.
 */
#include "tavro/core/input/KeyListener.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"

namespace Tavro {

KeyListener::KeyPressedEvent& KeyListener::KeyPressedEvent::operator+=(KeyHandler handler) {
    CheckAgent();
    on_key_pressed += std::move(handler);
    // Comes after the handler is stored, since Awake disables an agent that finds no handlers.
    SetAgentEnabled(true);
    return *this;
}

KeyListener::KeyPressedEvent& KeyListener::KeyPressedEvent::operator-=(const KeyHandler& handler) {
    on_key_pressed -= handler;
    if (!on_key_pressed) SetAgentEnabled(false);
    return *this;
}

void KeyListener::AddKey(Engine::KeyCode key, KeyHandler handler) {
    // Only the step from no keys to one matters here, because RemoveKey disabled the agent when
    // the list ran empty. Without a handler, given now or earlier, it stays disabled.
    if (keys_to_check.empty() && HasAgent() && (handler || on_key_pressed)) SetAgentEnabled(true);
    if (std::find(keys_to_check.begin(), keys_to_check.end(), key) == keys_to_check.end())
        keys_to_check.push_back(key);
    if (handler) OnKeyPressed() += std::move(handler);
}

void KeyListener::RemoveKey(Engine::KeyCode key) {
    keys_to_check.remove(key);
    if (keys_to_check.empty()) SetAgentEnabled(false);
}

void KeyListener::SetAgentEnabled(bool enabled) {
    if (KeyListener* listener = Instance()) listener->SetEnabled(enabled);
}

void KeyListener::Awake() {
    AgentObject::Awake();
    if (!on_key_pressed) SetEnabled(false);
}

void KeyListener::Update() {
    if (Instance() != this || SceneManagement::SceneLoaderBase::IsLoadingLevel()) return;
    // Handlers may list and unlist keys while they run, so the keys are read before any is raised.
    std::vector<Engine::KeyCode> pressed;
    for (Engine::KeyCode key : keys_to_check)
        if (Engine::Input::GetKeyDown(key)) pressed.push_back(key);
    // Works on the copy, so a key that a handler unlists during this loop is still raised this
    // frame.
    for (Engine::KeyCode key : pressed) on_key_pressed.Invoke(key);
}

void KeyListener::ResetForTests() {
    on_key_pressed.Clear();
    keys_to_check = {Engine::KeyCode::Escape};
}

}  // namespace Tavro
