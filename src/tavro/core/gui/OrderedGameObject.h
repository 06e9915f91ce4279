#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/events/Event.h"
#include "tavro/core/gui/IOrderedView.h"

namespace Tavro {

// Makes its object an ordered view: registered while enabled, and switched on and off by the manager. The
// enable or disable that the manager's switching causes is not taken for a registration change. At most one
// per object.
class OrderedGameObject : public Engine::Behaviour, public IOrderedView {
public:
    int32_t order = 0;
    // Set while the object's own switching is about to call OnEnable or OnDisable, which then skip.
    bool ignoreNext = false;
    Engine::Event<> OnShown;
    Engine::Event<> OnHide;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnVisibilityChanged(bool visible) override;

private:
    // Whether SetActive(active) on the object will call OnEnable or OnDisable.
    bool WillSwitch(bool active) const;
};

}  // namespace Tavro
