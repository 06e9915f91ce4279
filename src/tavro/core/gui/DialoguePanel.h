#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Action.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/RectTransform.h"
#include "tavro/core/gui/IOrderedView.h"
#include "tavro/core/input/PointerClickHandler.h"

namespace Tavro {

// A panel over a full-screen blocker that opens and closes with a scale animation in real time. It starts
// closed; a blocker click closes it once the opening has run. With contains_external_links it takes part in
// the ordered views while open. Main thread only.
class DialoguePanel : public Engine::Behaviour, public IOrderedView {
public:
    // Raised with the new state whenever the panel objects are switched on or off.
    Engine::Event<bool> OnVisibleChanged;
    Engine::Ref<Engine::RectTransform> pannel;
    Engine::Ref<Engine::GameObject> blocker;
    float anim_duration = 0.2f;  // seconds, real time
    bool contains_external_links = false;
    // Covered by a higher ordered view: closed for good (true), or only hidden until it goes (false).
    bool disable_on_overlap_view = true;
    int32_t order_of_view = 0;

    bool isVisible() const { return pannelVisible; }
    void TogglePannel() { ShowPannel(!pannelVisible, true); }
    void OpenSettingsPannel() { ShowPannel(!pannelVisible, true); }

    void OnVisibilityChanged(bool visible) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnBlockerClick();
    virtual void ShowPannel(bool param, bool use_tween);

protected:
    virtual void TweenAnimation(bool show, Engine::Action<> complete = {});
    virtual void NoTweenAction(bool show);
    virtual void ActivatePanelObjects(bool on);

    bool pannelVisible = false;
    Engine::Ref<PointerClickHandler> blocker_handler;
    double timeAllowBlocker = 0;  // real time; blocker clicks before it are ignored
    Engine::RoutineHandle showRoutine;

private:
    void BlockerClicked(Engine::PointerEventData* eventData);
    void CloseStep();
};

}  // namespace Tavro
