#pragma once
#include <cstdint>
#include <span>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "quilo/raycasting/IRaycastCheck.h"

namespace Engine {
class Text;
}
namespace Quilo::Raycasting {
class Caster;
}

namespace Quilo {

// Shows the name of the object a caster hit first and its distance in a UI text, when the caster's owner
// runs its checks. Registers with its caster at start and leaves it when destroyed.
class RaycastText : public Engine::Behaviour, public Raycasting::IRaycastCheck {
public:
    void Start() override;
    void OnDestroy() override;
    void SetTarget(Raycasting::Caster* caster);

    int32_t order() const override { return -128; }
    bool Execute(const Engine::RaycastHit& hit) override;
    bool Execute(std::span<const Engine::RaycastHit> hits) override;
    bool Execute(int32_t count, std::span<const Engine::RaycastHit> hits) override;

    // Editor fields.
    Engine::Ref<Raycasting::Caster> m_caster;
    Engine::Ref<Engine::Text> m_text;

private:
    void SetText(std::string text);

    Engine::RaycastHit m_lastHit;
};

}  // namespace Quilo
