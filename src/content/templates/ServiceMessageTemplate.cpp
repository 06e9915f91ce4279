// The service message's template "ServiceMessage": a full-screen layer that takes no clicks, with the white
// text on a dark band, hidden until shown.
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "tavro/core/linker/ServiceMessage.h"

namespace Content {
namespace {

Engine::GameObject* BuildServiceMessage() {
    auto* root = Engine::UI::CreateObject("ServiceMessage");
    // Anchors on the parent's corners with a zero size delta make the root exactly as large as its
    // parent.
    root->SetAnchorMin({0, 0});
    root->SetAnchorMax({1, 1});
    root->SetSizeDelta({0, 0});
    auto* agent = root->gameObject()->AddComponent<Tavro::Linker::ServiceMessage>();

    auto* rect = Engine::UI::CreateObject("Message", root);
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    // Both anchors sit on the centre point, so nothing stretches and the size delta is the whole
    // size, 900 by 80.
    rect->SetSizeDelta({900, 80});
    auto* band = Engine::UI::CreateObject("Band", rect);
    band->SetAnchorMin({0, 0});
    band->SetAnchorMax({1, 1});
    band->SetSizeDelta({0, 0});
    auto* background = band->gameObject()->AddComponent<Engine::Image>();
    background->SetColor(Engine::Color(0, 0, 0, 0.5f));
    background->SetRaycastTarget(false);
    auto* text = rect->gameObject()->AddComponent<Engine::Text>();
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(Engine::Color::White());
    text->SetRaycastTarget(false);
    // The component sits on the root but writes into the text of the child.
    agent->message = text;
    // Only the message node is switched off, and the band goes with it as its child. The root
    // stays active, and so does the object that carries the ServiceMessage component.
    rect->gameObject()->SetActive(false);
    return root->gameObject();
}

const Engine::TemplateRegistration s_serviceMessage(Tavro::ServiceMessage::kTemplateName, &BuildServiceMessage);

}  // namespace
}  // namespace Content
