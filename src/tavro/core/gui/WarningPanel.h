#pragma once
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/events/Action.h"
#include "engine/events/Event.h"
#include "engine/render/Sprite.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tavro/core/gui/IOrderedView.h"
#include "tavro/core/localization/Languages.h"
#include "tavro/core/services/AgentObject.h"

namespace Tavro {

// The framework's message box, made from the template "WarningPanel" under the service canvas by every Show;
// the agent slot holds the current panel. Configured through chained setters, which the placeholder made
// when the template is missing ignores. A closed panel is destroyed 0.5 s of real time after HideMessage.
// Main thread only.
class WarningPanel : public AgentObject<WarningPanel>, public IOrderedView, public Engine::IPointerClickHandler {
public:
    static constexpr const char* kTemplateName = "WarningPanel";
    static constexpr const char* kNoConnectionPicture = "Nointernet";
    static constexpr float kDestroyDelay = 0.5f;  // seconds of real time after HideMessage

    // Set on the template.
    Engine::Ref<Engine::Animator> animator;  // optional; triggers "Show" and "Hide"
    Engine::Ref<Engine::RectTransform> panel;
    Engine::Ref<Engine::Text> tigle_text;
    Engine::Ref<Engine::Text> warning_text;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::Text> toggle_text;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::Image> process_indicator;  // filled
    Engine::Ref<Engine::Button> accept_button;
    Engine::Ref<Engine::Button> cancel_button;

    // What a click on the background does.
    Engine::Event<> click_on_fade;
    bool is_empty_prefab = false;
    bool endless_process_enabled = false;
    float close_delay = -20.0f;  // seconds until a timed close; -10 or less: none
    bool disposed = false;       // closing has begun

    static bool IsShown() { return HasAgent(); }
    // A new panel, the current one from now on: the first child of the service canvas (beneath the fade
    // screen) or, layer_above_fade, the last; below the fade it may take part in the ordered views.
    static WarningPanel* Show(bool layer_above_fade, bool isOrderedView);
    static WarningPanel* Show(const std::string& message, bool layer_above_fade, bool isOrderedView);

    static WarningPanel* ShowUpdateApplication();
    // The current panel unchanged when there is one.
    static WarningPanel* ShowWarningTryLater(bool layer_above_fade, bool isOrderedView);
    static WarningPanel* ShowPleaseWait(bool layer_above_fade, bool externalLink);
    static WarningPanel* ShowNoConnection(bool layer_above_fade, bool isOrderedView);
    [[deprecated("Not recommended. Better buffer self panel and call HideMessage() instead.")]] static void Hide();

    // The please-wait text of a language.
    static std::string PleaseWaitText(Languages::Language language);

    WarningPanel* SetTitle(const std::string& text);
    WarningPanel* SetMessage(const std::string& text);
    // An empty label hides the toggle; otherwise it shows def_value without telling anyone, then on_toggle
    // is its only listener.
    WarningPanel* SetToggle(const std::string& toggle_message, Engine::Action<bool> on_toggle = {},
                            bool def_value = false);
    // Clicking the picture runs the accept button's listeners.
    WarningPanel* SetImage(Engine::Sprite* sprite, bool isBlinking = false);
    // Listeners accumulate over calls.
    WarningPanel* OnAccept(Engine::Action<> on_accept = {}, bool close_on_accept = true);
    // As OnAccept; the closing listener is added at most once.
    WarningPanel* OnCancel(Engine::Action<> on_cancel = {}, bool cloase_on_cancel = true);
    WarningPanel* OnFadeClick(Engine::Action<> on_fade_click = {}, bool close_on_click = true);
    WarningPanel* SetEndlessProgress(bool with_rotation = true);
    // Closes at the first frame that finds the remaining time below 0; -10 or less: never by time.
    WarningPanel* HideMessage(float delay);

    void HideMessage();
    void HideProgressIndicator();
    void SetProgress(float percent);
    void SetEndlessImageBlinking();
    // False on the placeholder, value untouched.
    bool TryGetToggleValue(bool& value) const;

    void OnVisibilityChanged(bool visible) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void Update() override;

private:
    static Engine::Routine EndlessIndicatorAction(Engine::Ref<Engine::Image> fillImage);
    static void ShowObject(Engine::Component* component);

    void Close() { HideMessage(); }
    void RunAcceptOnClick(Engine::PointerEventData* eventData);
    void StopEndless();
    void Trigger(const char* name);

    Engine::RoutineHandle indicator_routine_;
    Engine::RoutineHandle blink_routine_;
    bool resume_blink_ = false;  // the blink ran when the panel was last hidden
};

}  // namespace Tavro
