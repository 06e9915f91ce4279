// The fade screen's template "FadeScreen": a black full-screen cover, clear at first, with a loading bar and
// percentage as its loading indicators.
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "tavro/core/linker/ServiceFade.h"
#include "tavro/core/scenemanagement/LoadingIndicator.h"
#include "tavro/core/scenemanagement/LoadingPercent.h"

namespace Content {
namespace {

// With a zero size delta the rectangle is exactly its anchor span and follows the parent's size.
// The loading bar's anchors on a 1920 x 1080 parent give 1152 by 21.6.
void Stretch(Engine::RectTransform* rect, Engine::Vector2 min, Engine::Vector2 max) {
    rect->SetAnchorMin(min);
    rect->SetAnchorMax(max);
    rect->SetSizeDelta(Engine::Vector2(0, 0));
    rect->SetAnchoredPosition(Engine::Vector2(0, 0));
}

Engine::GameObject* BuildFadeScreen() {
    auto* root = Engine::UI::CreateObject("FadeScreen");
    Stretch(root, {0, 0}, {1, 1});
    auto* go = root->gameObject();
    go->AddComponent<Tavro::Linker::ServiceFade>();
    // The group's alpha also scales the children, so this one value fades the cover, bar and text
    // together.
    go->AddComponent<Engine::CanvasGroup>()->SetAlpha(0.0f);
    go->AddComponent<Engine::Image>()->SetColor(Engine::Color::Black());

    auto* bar = Engine::UI::CreateObject("LoadingBar", root);
    Stretch(bar, {0.2f, 0.1f}, {0.8f, 0.12f});
    auto* fill = bar->gameObject()->AddComponent<Engine::Image>();
    fill->SetType(Engine::Image::Type::Filled);
    // A horizontal fill lets the bar show progress as the drawn share of its width.
    fill->SetFillMethod(Engine::Image::FillMethod::Horizontal);
    fill->SetRaycastTarget(false);
    bar->gameObject()->AddComponent<Tavro::SceneManagement::LoadingIndicator>();
    // Inactive at first, as the percentage is below, so raising the group's alpha alone shows just
    // the black cover.
    bar->gameObject()->SetActive(false);

    auto* percent = Engine::UI::CreateObject("LoadingPercent", root);
    Stretch(percent, {0.4f, 0.13f}, {0.6f, 0.18f});
    auto* text = percent->gameObject()->AddComponent<Engine::Text>();
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    percent->gameObject()->AddComponent<Tavro::SceneManagement::LoadingPercent>();
    percent->gameObject()->SetActive(false);
    return go;
}

// Static initialisation registers the builder function; no screen is created at this point.
const Engine::TemplateRegistration s_fadeScreen(Tavro::ServiceFade::kTemplateName, &BuildFadeScreen);

}  // namespace
}  // namespace Content
