/*
 * Builds in code what panel tests would otherwise need as assets: a complete warning panel, its
 * picture and an animator whose states can be read back. SetUp registers the builder functions
 * with the engine's resources, and the panel code then gets its objects by loading those names.
 * Tests act through taps at the centre of a component and look at which parts are active and which
 * state the animator reached. The static managers and loaded resources are cleared both before and
 * after each test.
 */
#pragma once
#include <memory>
#include <string>

#include "support/Touches.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "tavro/core/gui/OrderedViewsManager.h"
#include "tavro/core/gui/WarningPanel.h"
#include "tavro/core/input/KeyListener.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/services/ServicesFixture.h"

namespace TavroTests {

// The services fixture with an empty ordered-views list, the templates "WarningPanel" and the picture
// "Nointernet" (s_withTemplates false: both missing), an event system driven by scripted touches, and frames
// of 0.1 s.
class PanelsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ResetPanels();
        // The builders read this flag when they run, not when they are registered, so a test can
        // still set it to false in its own body, before the first load.
        s_withTemplates = true;
        Engine::Resources::RegisterTemplate(Tavro::WarningPanel::kTemplateName, &BuildWarningPanel);
        Engine::Resources::RegisterSprite(Tavro::WarningPanel::kNoConnectionPicture, &DrawPicture);
        Runner().SetFrameTime(0.1f);
        // With no mouse present, the scripted touches are the pointer input the module has to work
        // from.
        Engine::ScriptedInput::SetMousePresent(false);
        auto* go = Engine::GameObject::Create("EventSystem");
        go->AddComponent<Engine::EventSystem>();
        go->AddComponent<Engine::StandaloneInputModule>();
        Runner().RunFrames(1);
    }
    void TearDown() override {
        // The panel statics are reset after the services fixture has come down, so anything its
        // teardown still does to them is cleared as well.
        ServicesTest::TearDown();
        ResetPanels();
        s_withTemplates = false;  // the registrations outlive the test
    }
    static void ResetPanels() {
        Tavro::OrderedViewsManager::ResetForTests();
        Tavro::KeyListener::ResetForTests();
        Tavro::LocalizationManager::ResetForTests();
        Engine::Resources::UnloadAll();
    }

    // Static because the builders are registered as plain function pointers and have no test
    // object to ask.
    static inline bool s_withTemplates = true;

    // The box in the middle of the screen, the rest is background; the animator's states tell the triggers it
    // took: "Idle" until one comes.
    static Engine::GameObject* BuildWarningPanel() {
        if (!s_withTemplates) return nullptr;
        auto* root = Stretch("WarningPanel", nullptr, {0, 0}, {1, 1});
        auto* go = root->gameObject();
        auto* panel = go->AddComponent<Tavro::WarningPanel>();
        // Gives the root a graphic of its own, so a tap beside the box lands on the panel's
        // background.
        go->AddComponent<Engine::Image>();
        auto* animator = go->AddComponent<Engine::Animator>();
        // Keeps the animation running when a test or the game sets the time scale to zero.
        animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
        animator->SetRuntimeAnimatorController(Controller());
        panel->animator = animator;
        auto* box = Stretch("Box", root, {0.25f, 0.25f}, {0.75f, 0.75f});
        box->gameObject()->AddComponent<Engine::Image>();
        panel->panel = box;
        // The parts of the box start inactive, so whatever a test later finds active was switched
        // on by the panel.
        panel->tigle_text = Hidden<Engine::Text>("Title", box, {0, 0.8f}, {1, 1});
        panel->warning_text = Hidden<Engine::Text>("Message", box, {0, 0.5f}, {1, 0.8f});
        panel->image = Hidden<Engine::Image>("Picture", box, {0.4f, 0.3f}, {0.6f, 0.5f});
        panel->process_indicator = Hidden<Engine::Image>("Progress", box, {0.45f, 0.2f}, {0.55f, 0.3f});
        panel->process_indicator->SetType(Engine::Image::Type::Filled);
        panel->toggle = Hidden<Engine::Toggle>("Toggle", box, {0, 0.1f}, {1, 0.2f});
        auto* toggleRect = panel->toggle->gameObject()->GetComponent<Engine::RectTransform>();
        // The label is left active under an inactive toggle, so it appears and disappears with its
        // parent.
        panel->toggle_text = Stretch("Label", toggleRect, {0, 0}, {1, 1})->gameObject()->AddComponent<Engine::Text>();
        panel->accept_button = Hidden<Engine::Button>("Accept", box, {0.5f, 0}, {1, 0.1f});
        panel->cancel_button = Hidden<Engine::Button>("Cancel", box, {0, 0}, {0.5f, 0.1f});
        panel->accept_button->gameObject()->AddComponent<Engine::Image>();
        return go;
    }

    static std::unique_ptr<Engine::Sprite> DrawPicture() {
        if (!s_withTemplates) return nullptr;
        auto texture = std::make_shared<Engine::Texture2D>(4, 4);
        return Engine::Sprite::Create(texture, Engine::Rect(0, 0, 4, 4), Engine::Vector2(0.5f, 0.5f));
    }

    // The state a panel's animator is in after the frame's evaluation.
    static std::string AnimatorState(Tavro::WarningPanel* panel) {
        Engine::AnimatorStateInfo info = panel->animator->GetCurrentAnimatorStateInfo(0);
        // The state is found by trying each known name. "?" stands for none of them, so a failed
        // comparison still prints something readable.
        for (const char* name : {"Idle", "Shown", "Hidden"})
            if (info.IsName(name)) return name;
        return "?";
    }

    static Engine::Vector2 Centre(Engine::RectTransform* rect) {
        auto corners = rect->WorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (100, 50) and
        // (300, 150) give (200, 100).
        return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    }
    void Tap(Engine::Vector2 p) { TestSupport::TapScreen(Runner(), p); }
    // The component's object must have a RectTransform, and the tap goes to whatever is frontmost
    // at its centre.
    void TapOn(Engine::Component* c) { Tap(Centre(c->gameObject()->GetComponent<Engine::RectTransform>())); }

    // A null component counts as inactive. ActiveSelf looks at the object's own switch, so a part
    // can be active here while a parent is off.
    static bool Active(Engine::Component* c) { return c && c->gameObject()->ActiveSelf(); }

private:
    static std::shared_ptr<Engine::AnimatorController> Controller() {
        auto controller = std::make_shared<Engine::AnimatorController>("Panel");
        controller->AddTrigger("Show");
        controller->AddTrigger("Hide");
        controller->AddState("Idle");
        controller->AddState("Shown");
        controller->AddState("Hidden");
        // The transitions start from any state and take no time, so a trigger is visible as the
        // new state as soon as the animator is evaluated, even for Show straight after Hide.
        controller->AddAnyStateTransition("Shown").If("Show").Duration(0);
        controller->AddAnyStateTransition("Hidden").If("Hide").Duration(0);
        return controller;
    }
    static Engine::RectTransform* Stretch(const char* name, Engine::RectTransform* parent, Engine::Vector2 min,
                                          Engine::Vector2 max) {
        auto* rect = Engine::UI::CreateObject(name, parent);
        rect->SetAnchorMin(min);
        rect->SetAnchorMax(max);
        // With no extra size and no offset the rectangle is exactly the part of the parent between
        // its anchors. Anchors 0.25 to 0.75 in an 800 x 600 parent give 400 x 300 in the middle.
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
        return rect;
    }
    // Makes an inactive child and returns its component, which is what the panel's fields hold.
    // The component is added while the object is still active, and the object is switched off
    // afterwards.
    template <class T>
    static T* Hidden(const char* name, Engine::RectTransform* parent, Engine::Vector2 min, Engine::Vector2 max) {
        auto* rect = Stretch(name, parent, min, max);
        T* made = rect->gameObject()->AddComponent<T>();
        rect->gameObject()->SetActive(false);
        return made;
    }
};

}  // namespace TavroTests
