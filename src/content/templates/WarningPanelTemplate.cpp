// The warning panel's template "WarningPanel": a dimmed full-screen background that takes the clicks no
// control takes, and a centred box with the title, message, picture, progress ring, check toggle and the
// accept and cancel buttons, all hidden until a setter shows them. The root fades in on "Show" and out on
// "Hide", in real time.
#include <memory>

#include "engine/animation/AnimationBindings.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "tavro/core/linker/WarningPanel.h"

namespace Content {
namespace {

// Both clips use this length, so fading in and fading out take the same time.
constexpr float kFadeSeconds = 0.2f;

// Lays a rectangle out purely by fractions of its parent: with zero size delta and zero offset,
// its edges fall exactly on the anchors. The box from {0.2, 0.25} to {0.8, 0.75}, for example,
// covers 60% of the root's width and 50% of its height at any resolution.
Engine::RectTransform* Place(const char* name, Engine::RectTransform* parent, Engine::Vector2 min, Engine::Vector2 max) {
    auto* rect = Engine::UI::CreateObject(name, parent);
    rect->SetAnchorMin(min);
    rect->SetAnchorMax(max);
    rect->SetSizeDelta(Engine::Vector2(0, 0));
    rect->SetAnchoredPosition(Engine::Vector2(0, 0));
    return rect;
}

// Builds white text that fills the given fraction of the parent. It is no raycast target, so a
// caption doesn't take the click meant for the button or toggle it lies on.
Engine::Text* Label(const char* name, Engine::RectTransform* parent, Engine::Vector2 min, Engine::Vector2 max,
                    Engine::TextAnchor alignment) {
    auto* text = Place(name, parent, min, max)->gameObject()->AddComponent<Engine::Text>();
    text->SetAlignment(alignment);
    text->SetColor(Engine::Color::White());
    text->SetRaycastTarget(false);
    return text;
}

// Puts the image and the button on one node, with the caption as a child that fills it. The image
// keeps its raycast setting, unlike the caption, because it is the surface that gets clicked.
Engine::Button* MakeButton(const char* name, const char* caption, Engine::RectTransform* box, Engine::Vector2 min,
                           Engine::Vector2 max) {
    auto* rect = Place(name, box, min, max);
    auto* go = rect->gameObject();
    auto* background = go->AddComponent<Engine::Image>();
    background->SetColor(Engine::Color(0.2f, 0.45f, 0.8f, 1.0f));
    auto* button = go->AddComponent<Engine::Button>();
    button->SetTargetGraphic(background);
    Label("Text", rect, {0, 0}, {1, 1}, Engine::TextAnchor::MiddleCenter)->SetText(caption);
    // Switching off the node hides the caption too, so showing the button again takes a single
    // SetActive on its object.
    go->SetActive(false);
    return button;
}

// Makes two states, each playing one clip, that are reached from any state by their trigger. The
// fade lives in the clips' alpha curves and not in the transitions.
std::shared_ptr<Engine::AnimatorController> FadeController() {
    auto controller = std::make_shared<Engine::AnimatorController>("WarningPanel");
    controller->AddTrigger("Show");
    controller->AddTrigger("Hide");
    // The empty path means the animator's own object, so the curve drives the CanvasGroup on the
    // root. Alpha rises from 0 to 1 over 0.2 s and is 0.5 after 0.1 s.
    controller->AddState("Shown", Engine::AnimationClip::Builder("Show")
                                      .Curve("", Engine::Prop::CanvasGroupAlpha,
                                             Engine::AnimationCurve::Linear(0, 0, kFadeSeconds, 1))
                                      .Build());
    // The same ramp reversed, from 1 down to 0.
    controller->AddState("Hidden", Engine::AnimationClip::Builder("Hide")
                                       .Curve("", Engine::Prop::CanvasGroupAlpha,
                                              Engine::AnimationCurve::Linear(0, 1, kFadeSeconds, 0))
                                       .Build());
    // Zero duration switches clips at once; a blend here would mix the two alpha curves and change
    // the fade.
    controller->AddAnyStateTransition("Shown").If("Show").Duration(0);
    controller->AddAnyStateTransition("Hidden").If("Hide").Duration(0);
    return controller;
}

Engine::GameObject* BuildWarningPanel() {
    auto* root = Place("WarningPanel", nullptr, {0, 0}, {1, 1});
    auto* go = root->gameObject();
    auto* panel = go->AddComponent<Tavro::Linker::WarningPanel>();
    // The clips animate this component's alpha, so it has to sit on the same object as the
    // animator; through it the whole panel fades as one.
    go->AddComponent<Engine::CanvasGroup>();
    go->AddComponent<Engine::Image>()->SetColor(Engine::Color(0, 0, 0, 0.6f));
    auto* animator = go->AddComponent<Engine::Animator>();
    // Keeps the fade running while the game's time scale is zero, as in a pause.
    animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    // Built on the first call and shared by every panel built later, so a change made to it at run
    // time would reach all of them.
    static const std::shared_ptr<Engine::AnimatorController> controller = FadeController();
    animator->SetRuntimeAnimatorController(controller);
    panel->animator = animator;

    auto* box = Place("Box", root, {0.2f, 0.25f}, {0.8f, 0.75f});
    box->gameObject()->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.12f, 0.12f, 0.16f, 1.0f));
    panel->panel = box;

    panel->tigle_text = Label("Title", box, {0.05f, 0.8f}, {0.95f, 0.95f}, Engine::TextAnchor::MiddleCenter);
    panel->warning_text = Label("Message", box, {0.05f, 0.35f}, {0.95f, 0.8f}, Engine::TextAnchor::MiddleCenter);
    // The texts are hidden one by one, since the box that holds them stays active.
    for (auto& text : {panel->tigle_text, panel->warning_text}) text->gameObject()->SetActive(false);

    auto* picture = Place("Picture", box, {0.35f, 0.3f}, {0.65f, 0.8f})->gameObject()->AddComponent<Engine::Image>();
    picture->SetPreserveAspect(true);
    picture->gameObject()->SetActive(false);
    panel->image = picture;

    auto* ring = Place("Progress", box, {0.42f, 0.2f}, {0.58f, 0.34f})->gameObject()->AddComponent<Engine::Image>();
    // A filled radial image draws only a sector of its circle, which lets the fill amount show
    // progress.
    ring->SetType(Engine::Image::Type::Filled);
    ring->SetFillMethod(Engine::Image::FillMethod::Radial360);
    ring->SetRaycastTarget(false);
    ring->gameObject()->SetActive(false);
    panel->process_indicator = ring;

    // The row holds the tick box and its label, so hiding this one node below hides the whole
    // control.
    auto* toggleRect = Place("Toggle", box, {0.1f, 0.2f}, {0.9f, 0.3f});
    auto* check = Place("Background", toggleRect, {0, 0}, {0.1f, 1})->gameObject()->AddComponent<Engine::Image>();
    auto* mark = Place("Checkmark", check->rectTransform(), {0.2f, 0.2f}, {0.8f, 0.8f})
                     ->gameObject()
                     ->AddComponent<Engine::Image>();
    mark->SetColor(Engine::Color(0.2f, 0.8f, 0.3f, 1.0f));
    mark->SetRaycastTarget(false);
    auto* toggle = toggleRect->gameObject()->AddComponent<Engine::Toggle>();
    // The square is the part that reacts to the pointer, while the mark inside it shows the on
    // state.
    toggle->SetTargetGraphic(check);
    toggle->SetGraphic(mark);
    panel->toggle = toggle;
    // Starts at 0.15 of the row, which leaves a gap after the tick box that ends at 0.1.
    panel->toggle_text = Label("Label", toggleRect, {0.15f, 0}, {1, 1}, Engine::TextAnchor::MiddleLeft);
    toggleRect->gameObject()->SetActive(false);

    // The two buttons mirror each other about the box's middle: this one spans 0.55 to 0.92 and
    // the other 0.08 to 0.45. Both end at 0.17, below the toggle row that starts at 0.2.
    panel->accept_button = MakeButton("Accept", "OK", box, {0.55f, 0.04f}, {0.92f, 0.17f});
    panel->cancel_button = MakeButton("Cancel", "Cancel", box, {0.08f, 0.04f}, {0.45f, 0.17f});
    return go;
}

const Engine::TemplateRegistration s_warningPanel(Tavro::WarningPanel::kTemplateName, &BuildWarningPanel);

}  // namespace
}  // namespace Content
