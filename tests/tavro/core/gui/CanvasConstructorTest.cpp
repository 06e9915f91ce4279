/*
 * Builds canvases, texts, buttons, toggles, scroll views and input fields through
 * CanvasConstructor and checks the objects that result. Layout is compared as text: Placement
 * turns a rectangle into one line with its name, parent, anchors, pivot, position and size, so a
 * mismatch shows everything at once. The tests for taps build a control on the fixture's page, run
 * one frame and then tap through the event system, so the path from input to listener is covered
 * too. The default font is kept between calls and must be reset before a test can change how it is
 * found.
 */
#include "tavro/core/gui/CanvasConstructor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tavro/core/gui/GuiFixture.h"
#include "tavro/core/services/ServiceContainer.h"

namespace {

using Engine::RectTransform;
using Engine::Vector2;
using Tavro::CanvasConstructor;

class CanvasConstructorTest : public TavroTests::GuiTest {
protected:
    // Looks at direct children and stops at the first one with the name. The result is null when
    // there is no such child, and also when that child lacks the component.
    template <class T>
    static T* Child(RectTransform* parent, const std::string& name) {
        auto* t = parent->transform();
        for (size_t i = 0; i < t->ChildCount(); ++i)
            if (t->GetChild(i)->gameObject()->Name() == name) return t->GetChild(i)->gameObject()->GetComponent<T>();
        return nullptr;
    }
    static RectTransform* RectOf(Engine::Component* c) { return c->gameObject()->GetComponent<RectTransform>(); }
};

TEST_F(CanvasConstructorTest, ObjectsAreNamedAndPlacedUnderTheirParents) {
    RectTransform* p = Page();
    // Filled in by AddObject through a reference parameter, as are plain and view further down.
    RectTransform* tran = nullptr;
    // The first group holds the anchors, minimum then maximum; the second holds position (5, 6)
    // and size (70, 80); the last two numbers are the pivot. All values differ, so a swapped pair
    // would show in the placement.
    CanvasConstructor::AddObject("Box", p, tran, {0.1f, 0.2f, 0.3f, 0.4f}, {5.0f, 6.0f, 70.0f, 80.0f}, 0.25f, 0.75f);
    RectTransform* plain = nullptr;
    // Given no layout, an object is centred in its parent and 100 by 100 in size.
    CanvasConstructor::AddObject("Plain", p->transform(), plain);
    // The arguments are height 40 and distance 30 below the parent's top. With the anchors along
    // the top edge and the pivot at the top, the distance becomes y = -30.
    RectTransform* row = CanvasConstructor::AddHorizontal(p, 40.0f, 30.0f);
    // Height 60 at 120 below the top, like the row above. The string is the text shown, not the
    // object's name, which is Text.
    auto* title = CanvasConstructor::AddText("Title", p, 60.0f, 120.0f);
    // This overload takes the anchors themselves and a height: with both vertical anchors stated,
    // the 25 is added to the band they span.
    auto* band = CanvasConstructor::AddText(p, Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.5f}, 25.0f);
    auto* button = CanvasConstructor::AddButton(p, "Go", {});
    auto* toggle = CanvasConstructor::AddToggle(p, "On", true, {});
    RectTransform* view = nullptr;
    // Returns the content, 300 high, to which rows are added, and hands out the view around it
    // through the last parameter.
    RectTransform* content = CanvasConstructor::AddRectView(p, 300.0f, view);
    auto* field = CanvasConstructor::AddInputField(p);

    // The size is relative to the anchors, so a 0 means as large as the anchored area and not an
    // empty object. The flag of a toggle that is on covers the left half, anchors 0 to 0.5.
    const std::pair<RectTransform*, std::string> cases[] = {
        {p, "Page under Canvas: anchors (0, 0) to (1, 1), pivot (0.5, 0.5), at (0, 0), size (0, 0)"},
        {tran, "Box under Page: anchors (0.1, 0.2) to (0.3, 0.4), pivot (0.25, 0.75), at (5, 6), size (70, 80)"},
        {plain, "Plain under Page: anchors (0.5, 0.5) to (0.5, 0.5), pivot (0.5, 0.5), at (0, 0), size (100, 100)"},
        {row, "Horizontal under Page: anchors (0, 1) to (1, 1), pivot (0.5, 1), at (0, -30), size (0, 40)"},
        {RectOf(title), "Text under Page: anchors (0, 1) to (1, 1), pivot (0.5, 1), at (0, -120), size (0, 60)"},
        {RectOf(band), "Text under Page: anchors (0, 0) to (1, 0.5), pivot (0.5, 0.5), at (0, 0), size (0, 25)"},
        {RectOf(button),
         "Button under Page: anchors (0.5, 0.5) to (0.5, 0.5), pivot (0.5, 0.5), at (0, 0), size (100, 100)"},
        {Child<RectTransform>(RectOf(button), "Text"),
         "Text under Button: anchors (0, 0) to (1, 1), pivot (0.5, 0.5), at (0, 0), size (0, 0)"},
        {Child<RectTransform>(RectOf(toggle), "Flag"),
         "Flag under Toggle: anchors (0, 0) to (0.5, 1), pivot (0.5, 0.5), at (0, 0), size (0, 0)"},
        {Child<RectTransform>(RectOf(toggle), "Text"),
         "Text under Toggle: anchors (0, 0) to (1, 1), pivot (0.5, 0.5), at (0, 0), size (0, 0)"},
        {view, "RectView under Page: anchors (0.5, 0.5) to (0.5, 0.5), pivot (0.5, 1), at (0, 0), size (100, 100)"},
        {content, "Content under RectView: anchors (0, 1) to (1, 1), pivot (0.5, 1), at (0, 0), size (0, 300)"},
        {Child<RectTransform>(RectOf(field), "Text"),
         "Text under InputField: anchors (0, 0) to (1, 1), pivot (0.5, 0.5), at (0, 0), size (0, 0)"},
    };
    for (const auto& [rect, expected] : cases) {
        // Child can return null, so the test stops here with the expected line before Placement
        // would use the pointer.
        ASSERT_NE(rect, nullptr) << expected;
        EXPECT_EQ(Placement(rect), expected);
    }
}

TEST_F(CanvasConstructorTest, RowsAndTextsByHeightAndPositionSpanTheParentBelowItsTop) {
    RectTransform* root = Engine::UI::CreateObject("Root");
    root->SetSizeDelta({400.0f, 600.0f});  // corners (-200, -300) and (200, 300)
    struct Case {
        const char* what;
        RectTransform* rect;
    };
    // Both use height 60 at 120 below the top. The root's top is at y = 300, so the top edge lies
    // at 300 - 120 = 180 and the bottom edge at 180 - 60 = 120, across the full width of 400.
    const Case cases[] = {
        {"text", RectOf(CanvasConstructor::AddText("Label", root, 60.0f, 120.0f))},
        {"row", CanvasConstructor::AddHorizontal(root, 60.0f, 120.0f)},
    };
    for (const auto& c : cases) {
        auto corners = c.rect->WorldCorners();
        // Corner 0 is the lower left and corner 2 the upper right, which is enough to form the
        // rectangle. The expected value lists x, y, width and height.
        EXPECT_TRUE(UiTest::Near(Engine::Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y),
                                 {-200.0f, 120.0f, 400.0f, 60.0f}))
            << c.what;
    }
}

TEST_F(CanvasConstructorTest, ControlsCarryTheirColoursTextSettingsAndLayoutGroups) {
    RectTransform* p = Page();
    auto* title = CanvasConstructor::AddText("Title", p, 60.0f, 0.0f);
    auto* button = CanvasConstructor::AddButton(p, "Go", {});
    auto* on = CanvasConstructor::AddToggle(p, "On", true, {});
    auto* off = CanvasConstructor::AddToggle(p, "Off", false, {});
    RectTransform* view = nullptr;
    RectTransform* content = CanvasConstructor::AddRectView(p, 300.0f, view);
    auto* field = CanvasConstructor::AddInputField(p);
    auto* row = CanvasConstructor::AddHorizontal(p)->gameObject()->GetComponent<Engine::HorizontalLayoutGroup>();
    auto* column = CanvasConstructor::AddVertical(p)->gameObject()->GetComponent<Engine::VerticalLayoutGroup>();
    // An untouched layout group made by the engine serves as the reference for AddVertical, which
    // is expected to leave its settings at their defaults, unlike AddHorizontal.
    auto* fresh = Engine::UI::CreateObject("Fresh")->gameObject()->AddComponent<Engine::VerticalLayoutGroup>();
    auto* scroll = view->gameObject()->GetComponent<Engine::ScrollRect>();
    ASSERT_NE(row, nullptr);
    ASSERT_NE(column, nullptr);
    ASSERT_NE(scroll, nullptr);

    // Reads the image on the control's own object; the label and the flag are children and are
    // fetched by name.
    auto colour = [](Engine::Component* c) { return Text(c->gameObject()->GetComponent<Engine::Image>()->GetColor()); };
    auto textOf = [](Engine::Component* c) { return Child<Engine::Text>(RectOf(c), "Text"); };
    // Joins all text settings into one string, so that a single comparison covers them and a
    // failure prints the whole set.
    auto texts = [](Engine::Text* t) {
        return std::string(t->GetFont() == CanvasConstructor::defaultFont() ? "default font" : "other font") +
               (t->ResizeTextForBestFit() ? ", best fit" : "") + ", " + Text(t->GetColor()) +
               (t->Alignment() == Engine::TextAnchor::MiddleCenter ? ", centred" : ", not centred") +
               (t->SupportRichText() ? ", rich" : ", plain") + ", \"" + t->GetText() + "\"";
    };
    auto padding = [](const Engine::RectOffset& o) {
        return std::to_string(o.left) + " " + std::to_string(o.right) + " " + std::to_string(o.top) + " " +
               std::to_string(o.bottom);
    };
    // The flags are printed as digits, width before height, so "control 11" means that both are
    // controlled. The padding is listed left, right, top, bottom.
    auto group = [&](const Engine::HorizontalOrVerticalLayoutGroup* g) {
        return "spacing " + std::to_string(static_cast<int>(g->Spacing())) + ", padding " + padding(g->Padding()) +
               ", control " + std::to_string(g->ChildControlWidth()) + std::to_string(g->ChildControlHeight()) +
               ", expand " + std::to_string(g->ChildForceExpandWidth()) + std::to_string(g->ChildForceExpandHeight()) +
               ", alignment " + std::to_string(static_cast<int>(g->ChildAlignment()));
    };
    const std::string black = "(0.000000, 0.000000, 0.000000, 1.000000)";
    // The fractions are byte colours divided by 255: 190 / 255 = 0.745098 and 200 / 255 =
    // 0.784314.
    const std::string grey = "(0.745098, 0.784314, 0.784314, 1.000000)";
    // The input field's text is the one that is plain, so markup typed into it stays visible as
    // characters. The flag has one colour for on and another for off, while the toggle behind it
    // has the same grey as a button.
    const std::pair<std::string, std::string> cases[] = {
        {texts(title), "default font, best fit, " + black + ", centred, rich, \"Title\""},
        {texts(textOf(button)), "default font, best fit, " + black + ", centred, rich, \"Go\""},
        {texts(textOf(on)), "default font, best fit, " + black + ", centred, rich, \"On\""},
        {texts(textOf(field)), "default font, best fit, " + black + ", centred, plain, \"\""},
        {colour(button), grey},
        {colour(on), grey},
        {Text(Child<Engine::Image>(RectOf(on), "Flag")->GetColor()), "(0.588235, 0.862745, 0.627451, 1.000000)"},
        {Text(Child<Engine::Image>(RectOf(off), "Flag")->GetColor()), "(0.843137, 0.627451, 0.627451, 1.000000)"},
        {colour(scroll), "(0.800000, 0.800000, 0.800000, 0.300000)"},
        {colour(field), "(1.000000, 1.000000, 1.000000, 1.000000)"},
        {group(row), "spacing 10, padding 5 5 5 5, control 11, expand 11, alignment 0"},
        {group(column), group(fresh)},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);

    EXPECT_FALSE(scroll->horizontal());
    EXPECT_TRUE(scroll->vertical());
    // The view is its own viewport and carries the mask, so content taller than the view is cut
    // off at its edge and reached by scrolling vertically.
    EXPECT_EQ(scroll->viewport(), view);
    EXPECT_EQ(scroll->content(), content);
    EXPECT_NE(view->gameObject()->GetComponent<Engine::Mask>(), nullptr);
    EXPECT_EQ(field->textComponent(), textOf(field));
    // The toggle's target graphic is the flag and not the image on the toggle itself.
    EXPECT_EQ(on->targetGraphic(), Child<Engine::Image>(RectOf(on), "Flag"));
    EXPECT_TRUE(on->isOn());
    EXPECT_FALSE(off->isOn());
}

TEST_F(CanvasConstructorTest, CanvasesScaleWithTheScreenAndShareOneEventSystem) {
    // The fixture already has an event system. It is destroyed at once rather than at the end of
    // the frame, so that the first canvas finds none and has to create its own.
    Engine::Object::DestroyImmediate(system->gameObject());
    ASSERT_EQ(Engine::EventSystem::current(), nullptr);
    RectTransform* first = nullptr;
    auto* canvas = CanvasConstructor::CreateCanvas("First", Engine::RenderMode::ScreenSpaceCamera, first);
    // The second canvas must find the event system made along with the first and not add another.
    RectTransform* simple = CanvasConstructor::CreateSimpleCanvas();

    auto roots = Engine::SceneManager::GetActiveScene().GetRootGameObjects();
    // Looks at root objects, which is where the new event system is expected; the name check below
    // confirms which object it is.
    int eventSystems = 0;
    for (auto* go : roots) eventSystems += go->GetComponent<Engine::EventSystem>() ? 1 : 0;
    EXPECT_EQ(eventSystems, 1);
    auto* current = Engine::EventSystem::current();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->gameObject()->Name(), "EventSystem");
    EXPECT_TRUE(current->gameObject()->GetComponent<Engine::StandaloneInputModule>()->ForceModuleActive());

    EXPECT_EQ(first->gameObject()->Name(), "First");
    EXPECT_EQ(canvas->GetRenderMode(), Engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(simple->gameObject()->Name(), "SimpleCanvas");
    auto* simpleCanvas = simple->gameObject()->GetComponent<Engine::Canvas>();
    EXPECT_EQ(simpleCanvas->GetRenderMode(), Engine::RenderMode::ScreenSpaceOverlay);
    // The negative order puts this canvas beneath overlay canvases that use the default order of
    // 0.
    EXPECT_EQ(simpleCanvas->SortingOrder(), -500);
    // Both ways of making a canvas must add a raycaster, without which its controls get no taps,
    // and a scaler with the same settings.
    for (RectTransform* rect : {first, simple}) {
        EXPECT_NE(rect->gameObject()->GetComponent<Engine::GraphicRaycaster>(), nullptr);
        auto* scaler = rect->gameObject()->GetComponent<Engine::CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_EQ(scaler->UiScaleMode(), Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        EXPECT_EQ(scaler->GetScreenMatchMode(), Engine::CanvasScaler::ScreenMatchMode::Expand);
    }
    EXPECT_EQ(Text(simple->gameObject()->GetComponent<Engine::CanvasScaler>()->ReferenceResolution()), "(700, 700)");
}

TEST_F(CanvasConstructorTest, TheNamedConstructorFillsTheServiceCanvas) {
    // Unlike the static helpers, the constructor takes no parent: it places its object under the
    // canvas of ServiceContainer and stretches it over the whole of it.
    CanvasConstructor menu("Menu");
    ASSERT_TRUE(menu.baseTran);
    // Both members must refer to one and the same object.
    EXPECT_EQ(menu.baseObject.Get(), menu.baseTran->gameObject());
    EXPECT_EQ(Placement(menu.baseTran.Get()),
              "Menu under ServiceCanvas: anchors (0, 0) to (1, 1), pivot (0.5, 0.5), at (0, 0), size (0, 0)");
    EXPECT_EQ(menu.baseTran->transform()->Parent(), Tavro::ServiceContainer::canvas());
}

TEST_F(CanvasConstructorTest, AButtonTappedThroughTheEventSystemCallsItsListenerOnce) {
    RectTransform* p = Page();
    int clicks = 0;
    auto* button = CanvasConstructor::AddButton(p, "Go", [&] { ++clicks; });
    Runner().Step();
    // The miss comes first, so the later count of 1 shows that the listener depends on where the
    // tap lands and not on tapping as such.
    Tap(Centre(RectOf(button)) + Vector2{200.0f, 0.0f});  // beside it
    EXPECT_EQ(clicks, 0);
    TapOn(RectOf(button));
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasConstructorTest, AToggleShowsItsInitialStateSilentlyAndReportsEachTap) {
    RectTransform* p = Page();
    std::vector<std::string> heard;
    // Declared before the call because the listener captures it by reference and compares it with
    // the toggle it is given. It is assigned only when AddToggle returns, so it would still be
    // null if the listener ran during construction.
    Engine::Toggle* toggle = nullptr;
    toggle = CanvasConstructor::AddToggle(p, "Sound", true, [&](CanvasConstructor::ChangeToggle& change, bool isOn) {
        // Records the state, the label, whether the toggle matches and the flag's anchors as they
        // are inside the callback, so the flag must have been moved before the listener is called.
        heard.push_back(std::string(isOn ? "on" : "off") + " " + change.label->GetText() +
                        (change.toggle.Get() == toggle ? "" : " (other toggle)") + " " +
                        Text(RectOf(change.background.Get())->AnchorMin()) + " to " +
                        Text(RectOf(change.background.Get())->AnchorMax()));
    });
    auto* flag = Child<Engine::Image>(RectOf(toggle), "Flag");
    // The initial state is shown by the flag's colour but not reported to the listener.
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Text(flag->GetColor()), Text(CanvasConstructor::kToggleOn));
    Runner().Step();

    TapOn(RectOf(toggle));
    TapOn(RectOf(toggle));
    // The toggle starts on, so the first tap turns it off and moves the flag to the right half,
    // anchors 0.5 to 1; the second brings it back to the left half.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "off Sound (0.5, 0) to (1, 1)",
                         "on Sound (0, 0) to (0.5, 1)",
                     }));
    EXPECT_EQ(Text(flag->GetColor()), Text(CanvasConstructor::kToggleOn));
    // A change made in code behaves like a tap: the colour follows and the listener hears a third
    // report.
    toggle->SetIsOn(false);
    EXPECT_EQ(Text(flag->GetColor()), Text(CanvasConstructor::kToggleOff));
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(CanvasConstructorTest, TextsTakeArialAndWithoutItTheEnginesDefaultFont) {
    RectTransform* p = Page();
    auto* arial = CanvasConstructor::AddText("a", p, 10.0f, 0.0f);
    ASSERT_NE(arial->GetFont(), nullptr);
    EXPECT_EQ(arial->GetFont()->Name(), Engine::Font::kArialName);
    // Loading the same name again yields the same object, so fonts can be compared by pointer.
    EXPECT_EQ(arial->GetFont(), Engine::Font::Load(Engine::Font::kArialName));

    // The font found earlier is remembered, so it has to be forgotten before the search path
    // changes; otherwise the next text would still get Arial.
    CanvasConstructor::ResetDefaultFontForTests();
    Engine::Font::SetSearchPaths({dataDir + "/no-fonts"});
    // This text triggers the new lookup, which finds no Arial in the given folder and settles on
    // the engine's default font.
    auto* fallback = CanvasConstructor::AddText("b", p, 10.0f, 0.0f);
    EXPECT_EQ(CanvasConstructor::defaultFont(), Engine::Font::GetDefault());
    EXPECT_EQ(fallback->GetFont(), Engine::Font::GetDefault());
    EXPECT_EQ(fallback->GetFont()->Name(), Engine::Font::kDefaultName);
    // Looked up once: the folders coming back change nothing.
    Engine::Font::SetSearchPaths(Engine::Font::DefaultSearchPaths());
    // The third text must share the fallback font even though the usual folders are searched
    // again; a new lookup would need another reset.
    EXPECT_EQ(CanvasConstructor::AddText("c", p, 10.0f, 0.0f)->GetFont(), fallback->GetFont());
}

}  // namespace
