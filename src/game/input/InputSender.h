#pragma once
#include "engine/core/Behaviour.h"
#include "engine/events/Event.h"
#include "engine/math/Vector2.h"

namespace Game::Scripts::Input {

// Holds one clamped input value and raises m_valueChanged with it once per frame, only after it changed.
// On-screen controls call the setters; the listeners are bound by authoring.
class InputSender : public Engine::Behaviour {
public:
    Engine::Vector2 m_inputBounds;             // editor: the two bounds, in either order
    Engine::Event<float> m_valueChanged;       // editor
    float m_incomingInputScale = 1.0f;         // editor: factor on SetInput and AddInput values

    void SetInput(float value);
    void AddInput(float delta);
    // Moves by a share of the whole range; the incoming scale does not apply.
    void AddInputNormalized(float deltaNormalized);
    void SetInputNormalized(float valueNormalized);
    float _Input() const { return m_input; }
    void Set_Input(float value) { Store(value); }  // unclamped
    float Clamp(float value) const;

    void Update() override;

protected:
    // Marks a send when the value differs; the mark stays until the next send.
    void Store(float value);

    float m_input = 0.0f;
    bool m_requireSend = false;
};

}  // namespace Game::Scripts::Input
