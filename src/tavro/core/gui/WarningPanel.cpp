/*
 * Builds message panels, fills them through chained setters and closes them. Show puts the new
 * panel in the agent slot, the setters reveal and fill template parts, and clicks, the timer in
 * Update or a direct call all end in HideMessage. That marks the panel disposed, frees the slot
 * and destroys the object after the hide animation has had its time. Two routines, for the
 * progress indicator and the picture's blink, are tracked by handles so that they can be stopped,
 * and restarted when OnVisibilityChanged shows the panel again.
 */
#include "tavro/core/gui/WarningPanel.h"

#include <exception>
#include <utility>

#include "engine/core/Browser.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "tavro/core/ConstSettings.h"
#include "tavro/core/Utils.h"
#include "tavro/core/gui/OrderedViewsManager.h"
#include "tavro/core/input/PointerClickHandler.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/screen/EndlessRotation.h"
#include "tavro/core/services/DelayedCallHandler.h"
#include "tavro/core/services/DoSmoothInstruction.h"

namespace Tavro {
namespace {

using Language = Languages::Language;

// The texts chosen with this exist in Russian and English only; every other language gets English.
bool IsRussian() { return LocalizationManager::GetLanguage() == Language::Russian; }

}  // namespace

WarningPanel* WarningPanel::Show(bool layer_above_fade, bool isOrderedView) {
    // The panel shown so far stays on screen and keeps working; it is only no longer the current one.
    agent.store(nullptr);
    // The second argument picks the place under the canvas: first child, beneath the fade, when
    // layer_above_fade is false.
    if (!CheckUIAgent(kTemplateName, !layer_above_fade) || !Instance()) {
        WarningPanel* placeholder = ServiceContainer::AddComponent<WarningPanel>();
        placeholder->is_empty_prefab = true;
        return placeholder;
    }
    WarningPanel* made = Instance();
    // A panel above the fade stays out of the ordered views even when isOrderedView is true.
    if (!layer_above_fade && isOrderedView) OrderedViewsManager::AddView(made, 0);
    made->Trigger("Show");
    return made;
}

WarningPanel* WarningPanel::Show(const std::string& message, bool layer_above_fade, bool isOrderedView) {
    return Show(layer_above_fade, isOrderedView)->SetMessage(message);
}

WarningPanel* WarningPanel::ShowUpdateApplication() {
    const bool russian = IsRussian();
    WarningPanel* made = Show(true, false)
                             ->SetMessage(russian ? "Пожалуйста, обновите игру!" : "Please update!")
                             ->SetTitle(russian ? "Вышло важное обновление!" : "Update is available!");
    // On Android the accept opens the store page and the panel stays open.
    if (Engine::Platform::Current() != Engine::RuntimePlatform::Android) return made->OnAccept({}, true);
    return made->OnAccept(
        [] {
            const std::string url = ConstSettings::GetApplicationMarketURL();
            // An empty or one-character address counts as not set; the click then does nothing and
            // the panel stays.
            if (url.size() > 1) Engine::Browser::OpenURL(url);
        },
        false);
}

WarningPanel* WarningPanel::ShowWarningTryLater(bool layer_above_fade, bool isOrderedView) {
    if (WarningPanel* current = Instance()) return current;
    return Show(IsRussian() ? "Ой, что-то сломалось. Пожалуйста, повторите попытку позже."
                            : "Oh, something broken. Please try again later.",
                layer_above_fade, isOrderedView);
}

std::string WarningPanel::PleaseWaitText(Language language) {
    switch (language) {
        case Language::Arabic: return "ارجوك انتظر";
        case Language::Chinese: return "请耐心等待";
        case Language::French: return "S'il vous plaît, attendez";
        case Language::German: return "Warten Sie mal";
        case Language::Italian: return "Attendere prego";
        case Language::Polish: return "Proszę czekać";
        case Language::Portuguese: return "Por favor aguarde";
        case Language::Russian: return "Пожалуйста, подождите";
        case Language::Spanish: return "Por favor espera";
        default: return "Please wait";
    }
}

// externalLink is passed on as isOrderedView. A click on the background closes the panel; a later
// OnFadeClick({}, false) takes that away.
WarningPanel* WarningPanel::ShowPleaseWait(bool layer_above_fade, bool externalLink) {
    return Show(PleaseWaitText(LocalizationManager::GetLanguage()), layer_above_fade, externalLink)
        ->SetEndlessProgress(true)
        ->OnFadeClick({}, true);
}

WarningPanel* WarningPanel::ShowNoConnection(bool layer_above_fade, bool isOrderedView) {
    Engine::Sprite* picture = Engine::Resources::LoadSprite(kNoConnectionPicture);
    return Show(layer_above_fade, isOrderedView)->SetImage(picture, true);
}

void WarningPanel::Hide() {
    // Reaches only the current panel. One replaced by a later Show has to be closed through its
    // own pointer.
    if (WarningPanel* current = Instance()) current->HideMessage();
}

void WarningPanel::ShowObject(Engine::Component* component) {
    if (component) component->gameObject()->SetActive(true);
}

void WarningPanel::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

WarningPanel* WarningPanel::SetTitle(const std::string& text) {
    if (is_empty_prefab || !tigle_text) return this;
    ShowObject(tigle_text.Get());
    tigle_text->SetText(text);
    return this;
}

WarningPanel* WarningPanel::SetMessage(const std::string& text) {
    if (is_empty_prefab || !warning_text) return this;
    ShowObject(warning_text.Get());
    warning_text->SetText(text);
    return this;
}

WarningPanel* WarningPanel::SetToggle(const std::string& toggle_message, Engine::Action<bool> on_toggle,
                                      bool def_value) {
    if (is_empty_prefab || !toggle) return this;
    if (toggle_message.empty()) {
        toggle->gameObject()->SetActive(false);
        return this;
    }
    ShowObject(toggle.Get());
    if (toggle_text) toggle_text->SetText(toggle_message);
    // Drops every listener on the toggle, including any that were not added through SetToggle.
    toggle->onValueChanged().Clear();
    toggle->SetIsOnWithoutNotify(def_value);
    if (on_toggle) toggle->onValueChanged() += std::move(on_toggle);
    return this;
}

// A toggle hidden by an empty label still reports its state and returns true.
bool WarningPanel::TryGetToggleValue(bool& value) const {
    if (is_empty_prefab || !toggle) return false;
    value = toggle->isOn();
    return true;
}

WarningPanel* WarningPanel::SetImage(Engine::Sprite* sprite, bool isBlinking) {
    if (is_empty_prefab || !image) return this;
    ShowObject(image.Get());
    image->SetSprite(sprite);
    auto* handler = image->GetComponent<PointerClickHandler>();
    // Reuses the handler from an earlier call, so the picture carries one click handler however
    // often it is changed.
    if (!handler) handler = image->gameObject()->AddComponent<PointerClickHandler>();
    handler->OnClick(Engine::Action<Engine::PointerEventData*>::Bind(this, &WarningPanel::RunAcceptOnClick));
    if (isBlinking) SetEndlessImageBlinking();
    return this;
}

void WarningPanel::RunAcceptOnClick(Engine::PointerEventData*) {
    // Raises the button's event directly, so the accept listeners run even while the button itself
    // is hidden.
    if (accept_button) accept_button->onClick().Raise();
}

WarningPanel* WarningPanel::OnAccept(Engine::Action<> on_accept, bool close_on_accept) {
    if (is_empty_prefab || !accept_button) return this;
    ShowObject(accept_button.Get());
    if (on_accept) accept_button->onClick() += std::move(on_accept);
    // Repeated calls may add Close several times; that does no harm, as HideMessage returns at
    // once when the panel is already disposed.
    if (close_on_accept) accept_button->onClick() += Engine::Action<>::Bind(this, &WarningPanel::Close);
    return this;
}

WarningPanel* WarningPanel::OnCancel(Engine::Action<> on_cancel, bool cloase_on_cancel) {
    if (is_empty_prefab || !cancel_button) return this;
    ShowObject(cancel_button.Get());
    if (on_cancel) cancel_button->onClick() += std::move(on_cancel);
    const auto closer = Engine::Action<>::Bind(this, &WarningPanel::Close);
    if (cloase_on_cancel && !cancel_button->onClick().Contains(closer)) cancel_button->onClick() += closer;
    return this;
}

WarningPanel* WarningPanel::OnFadeClick(Engine::Action<> on_fade_click, bool close_on_click) {
    if (is_empty_prefab) return this;
    const auto closer = Engine::Action<>::Bind(this, &WarningPanel::Close);
    // Taking the closer out first keeps it from being added twice, puts it behind the newest
    // listener, and lets a call with close_on_click false undo an earlier true.
    click_on_fade -= closer;
    if (on_fade_click) click_on_fade += std::move(on_fade_click);
    if (close_on_click) click_on_fade += closer;
    return this;
}

void WarningPanel::OnPointerClick(Engine::PointerEventData&) { click_on_fade.Raise(); }

void WarningPanel::SetEndlessImageBlinking() {
    if (is_empty_prefab || !image) return;
    const float from = image->GetColor().a;
    // A picture at alpha 1 fades towards 0.25; one at any other alpha, say 0.25, goes towards 1.
    const float to = from == 1.0f ? 0.25f : 1.0f;
    // The routine holds a Ref and looks it up at each step, so it skips the picture once that has
    // been destroyed.
    Engine::Ref<Engine::Image> target = image;
    if (blink_routine_.IsRunning()) StopRoutine(blink_routine_);
    blink_routine_ = StartRoutine(DoSmoothInstruction(from, to, 1.0f,
                                                      [target](float alpha) {
                                                          if (Engine::Image* picture = target.Get()) {
                                                              Engine::Color c = picture->GetColor();
                                                              c.a = alpha;
                                                              picture->SetColor(c);
                                                          }
                                                      })
                                      .SetUnscaleTime(true)
                                      .SetLoop(-1, true));
}

WarningPanel* WarningPanel::SetEndlessProgress(bool with_rotation) {
    // The flag keeps a second call from starting another routine whose predecessor's handle would
    // be lost.
    if (is_empty_prefab || endless_process_enabled || !process_indicator) return this;
    ShowObject(process_indicator.Get());
    if (with_rotation && !process_indicator->GetComponent<EndlessRotation>())
        process_indicator->gameObject()->AddComponent<EndlessRotation>();
    indicator_routine_ = StartRoutine(EndlessIndicatorAction(process_indicator));
    endless_process_enabled = true;
    return this;
}

Engine::Routine WarningPanel::EndlessIndicatorAction(Engine::Ref<Engine::Image> fillImage) {
    const double start = Engine::Time::RealtimeSinceStartupAsDouble();
    for (;;) {
        Engine::Image* indicator = fillImage.Get();
        if (!indicator) co_return;
        const double t = Engine::Time::RealtimeSinceStartupAsDouble() - start;
        // The fill runs up and down over two seconds: 0.4 s gives 0.4, 1.3 s gives 0.7 and 2 s
        // gives 0 again.
        const float fill = Engine::Mathf::PingPong(static_cast<float>(t), 1.0f);
        indicator->SetFillAmount(fill);
        if (fill < 0.01f || fill > 0.99f) {
            Engine::Transform* tr = indicator->transform();
            tr->SetLocalScale(Engine::Vector3(-tr->LocalScale().x, 1.0f, 1.0f));
        }
        co_await Engine::NextFrame{};
    }
}

// Does nothing unless SetEndlessProgress has started the indicator, so a blink on its own goes on.
// Otherwise both routines end, and clearing resume_blink_ keeps the blink from coming back at the
// next showing.
void WarningPanel::StopEndless() {
    if (!endless_process_enabled) return;
    if (process_indicator)
        if (auto* rotation = process_indicator->GetComponent<EndlessRotation>())
            Engine::Object::DestroyImmediate(rotation);
    StopRoutine(indicator_routine_);
    StopRoutine(blink_routine_);
    resume_blink_ = false;
    endless_process_enabled = false;
}

// Switches from the endless indicator to a fixed fill. The value goes to the fill amount unscaled,
// on the same 0 to 1 range the endless indicator uses, so half is 0.5. An exception is logged and
// goes no further, so it does not reach the code reporting progress.
void WarningPanel::SetProgress(float percent) {
    if (is_empty_prefab) return;
    try {
        StopEndless();
        if (!process_indicator) return;
        ShowObject(process_indicator.Get());
        process_indicator->SetFillAmount(percent);
    } catch (...) {
        Utils::LogException(std::current_exception(), "Warning Panel progress");
    }
}

void WarningPanel::HideProgressIndicator() {
    if (is_empty_prefab) return;
    StopEndless();
    if (process_indicator) process_indicator->gameObject()->SetActive(false);
}

WarningPanel* WarningPanel::HideMessage(float delay) {
    if (is_empty_prefab) return this;
    // Replaces the time left from an earlier call, so the last delay counts.
    close_delay = delay;
    return this;
}

void WarningPanel::Update() {
    if (close_delay <= -10.0f) return;
    // Tested before the time is taken off: with a delay of 1 and frames of 0.4 s the value goes 1,
    // 0.6, 0.2, -0.2, and the fourth frame closes. Later frames call HideMessage again until -10
    // is reached, which the disposed flag makes harmless.
    if (close_delay < 0.0f) HideMessage();
    close_delay -= Engine::Time::UnscaledDeltaTime();
}

void WarningPanel::HideMessage() {
    if (disposed) return;
    disposed = true;
    WarningPanel* self = this;
    // Empties the slot only if this panel is still the current one; closing an older panel must
    // not unseat a newer one.
    agent.compare_exchange_strong(self, nullptr);
    if (is_empty_prefab) {
        OrderedViewsManager::RemoveView(this);
        // The placeholder has no animation to wait for and goes at once, so no member may be
        // touched after this line.
        Engine::Object::DestroyImmediate(this);
        return;
    }
    Trigger("Hide");
    // The panel may be destroyed by other means during the delay; the Ref then yields null, where
    // a captured this would dangle.
    Engine::Ref<WarningPanel> closing(this);
    DelayedCallHandler::DelayedCall(
        [closing] {
            if (WarningPanel* panel = closing.Get()) {
                // The view leaves the ordered views only now, so it stays registered while the
                // hide animation plays.
                OrderedViewsManager::RemoveView(panel);
                Destroy(panel->gameObject());
            }
        },
        kDestroyDelay, true);
}

void WarningPanel::OnVisibilityChanged(bool visible) {
    // A closing panel keeps what it shows until it goes, and never becomes the current one again.
    if (disposed || !IsAlive()) return;
    const bool wasActive = gameObject()->ActiveSelf();
    // Deactivation ends the panel's routines; showing it again restarts those that were running.
    if (!visible && wasActive) resume_blink_ = blink_routine_.IsRunning();
    gameObject()->SetActive(visible);
    if (!visible) return;
    // The panel shown again takes the slot, so Hide and ShowWarningTryLater act on it.
    agent.store(this);
    if (!wasActive) {
        Trigger("Show");
        // endless_process_enabled stays true while hidden, so it serves as the indicator's own
        // resume flag; the old handle is replaced by the new routine's.
        if (endless_process_enabled && process_indicator)
            indicator_routine_ = StartRoutine(EndlessIndicatorAction(process_indicator));
        if (resume_blink_) SetEndlessImageBlinking();
        resume_blink_ = false;
    }
}

}  // namespace Tavro
