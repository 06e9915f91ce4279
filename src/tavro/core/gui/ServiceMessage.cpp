/*
 * Keeps one on-screen text and lets static calls show, place, align and hide it. Show and the
 * setters go through Ensure, which hands back the agent or a placeholder on which they change
 * nothing. Timed hiding from Show and Hide runs through the HideLater routine on the agent.
 */
#include "tavro/core/gui/ServiceMessage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Tavro {

ServiceMessage* ServiceMessage::Ensure() {
    if (CheckUIAgent(kTemplateName, false))
        if (ServiceMessage* made = Instance()) return made;
    // Callers get an object even without the template, so chained calls still run and simply have
    // no effect.
    ServiceMessage* placeholder = ServiceContainer::AddComponent<ServiceMessage>();
    placeholder->is_empty_prefab = true;
    return placeholder;
}

ServiceMessage* ServiceMessage::Show(const std::string& text, float duration) {
    ServiceMessage* self = Ensure();
    if (self->is_empty_prefab || !self->message) return self;
    self->message->gameObject()->SetActive(true);
    self->message->SetText(text);
    // Without this a hide left from an earlier call would cut the new text short: after Show(a, 5)
    // and, three seconds later, Show(b, 5), b would vanish after two.
    self->StopAllRoutines();
    if (duration > 0.0f) self->StartRoutine(self->HideLater(duration));
    return self;
}

void ServiceMessage::Hide(float delay) {
    // Instance rather than Ensure, so that hiding does not create the message.
    ServiceMessage* self = Instance();
    if (!self || self->is_empty_prefab) return;
    if (delay > 0.0f)
        self->StartRoutine(self->HideLater(delay));
    else
        self->HideMessage();
}

Engine::Routine ServiceMessage::HideLater(float seconds) {
    co_await Engine::WaitSeconds(seconds);
    HideMessage();
}

void ServiceMessage::HideMessage() {
    if (message) message->gameObject()->SetActive(false);
}

ServiceMessage* ServiceMessage::SetPosition(Engine::TextAnchor anchor) {
    ServiceMessage* self = Ensure();
    if (self->is_empty_prefab || !self->message) return self;
    const Engine::Vector2 shares = Engine::AnchorShares(anchor);
    // The vertical share is flipped: shares (0, 0) give the point (0, 1). Pivot and anchors get
    // the same point, so the matching edge or corner of the text lies on it.
    const Engine::Vector2 point(shares.x, 1.0f - shares.y);
    Engine::RectTransform* rect = self->message->rectTransform();
    rect->SetPivot(point);
    rect->SetAnchorMin(point);
    rect->SetAnchorMax(point);
    return self;
}

ServiceMessage* ServiceMessage::SetAlligment(Engine::TextAnchor anchor) {
    ServiceMessage* self = Ensure();
    if (!self->is_empty_prefab && self->message) self->message->SetAlignment(anchor);
    return self;
}

ServiceMessage* ServiceMessage::SetMessage(const std::string& text) {
    ServiceMessage* self = Ensure();
    if (!self->is_empty_prefab && self->message) self->message->SetText(text);
    return self;
}

}  // namespace Tavro
