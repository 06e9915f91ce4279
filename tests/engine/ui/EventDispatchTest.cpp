/*
 * Sends scripted touches, mouse moves and keys through the event system and checks which objects
 * react and in what order. A test lays out objects by rects, runs frames of input, and compares
 * the lines that handlers wrote to a shared log, or the click counts. Input passes through a
 * raycast over the canvases to the object hit, and from there up its parents to the nearest
 * handler. It enters in three ways: as touches from the fixture, from a BaseInput component on the
 * event system's object, or from the engine's own scripted devices.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EventTestSupport.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/BaseInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/ScrollRect.h"

using namespace Engine;
using Strings = std::vector<std::string>;

namespace {

class EventDispatchTest : public UiTest::EventFixture {
protected:
    // The listener keeps the pointer it is given, so the counter has to outlive the last click on
    // the button.
    Button* MakeButton(const std::string& name, RectTransform* parent, Rect r, int* clicks) {
        Image* image = ImageBox(name, parent, r);
        auto* button = image->gameObject()->AddComponent<Button>();
        button->onClick().Add([clicks] { ++*clicks; });
        return button;
    }
    // Uses a fresh event that carries just a position, so no earlier press or hover affects the
    // result. The names run from front to back.
    std::vector<std::string> HitNames(Vector2 p) {
        PointerEventData data;
        data.position = p;
        std::vector<RaycastResult> hits;
        system->RaycastAll(data, hits);
        std::vector<std::string> names;
        for (auto& h : hits) names.push_back(h.gameObject->Name());
        return names;
    }
};

TEST_F(EventDispatchTest, RaycastAllPutsHigherCanvasesFirstThenLaterDrawnGraphics) {
    RectTransform* top = MakeCanvas("Top", 5);
    RectTransform* bottom = MakeCanvas("Bottom", 0);
    ImageBox("TopA", top, {100, 100, 200, 200});
    ImageBox("BottomA", bottom, {100, 100, 200, 200});
    Image* b = ImageBox("BottomB", bottom, {150, 150, 200, 200});
    // The child's rect counts from its parent's corner, so it covers 150 to 200 on both axes and
    // is hit at 160 but not at 120.
    ImageBox("BottomBChild", b->rectTransform(), {0, 0, 50, 50});
    // A nested canvas sorting on its own comes before its parent canvas's graphics when it sorts higher.
    RectTransform* popup = Box("Popup", bottom, {0, 0, 400, 400});
    auto* popupCanvas = popup->gameObject()->AddComponent<Canvas>();
    popupCanvas->SetOverrideSorting(true);
    popupCanvas->SetSortingOrder(3);
    popup->gameObject()->AddComponent<GraphicRaycaster>();
    // Popup itself has no graphic and so is not among the hits; this image stands for its canvas.
    ImageBox("PopupImage", popup, {0, 0, 400, 400});
    // Graphics of a nested canvas without its own raycaster are not hit, and those not taking rays neither.
    ImageBox("Hidden", bottom, {0, 0, 400, 400})->SetRaycastTarget(false);

    // The canvas orders 5, 3 and 0 decide first. Within Bottom the graphic drawn later leads, so
    // the child comes before BottomB, and BottomB before BottomA.
    EXPECT_EQ(HitNames({160, 160}), (Strings{"TopA", "PopupImage", "BottomBChild", "BottomB", "BottomA"}));
    EXPECT_EQ(HitNames({120, 120}), (Strings{"TopA", "PopupImage", "BottomA"}));
    EXPECT_EQ(HitNames({1000, 1000}), Strings{});

    // The orders are now 3, 0 and -1, so TopA drops from first to last.
    top->GetComponent<Canvas>()->SetSortingOrder(-1);
    EXPECT_EQ(HitNames({120, 120}), (Strings{"PopupImage", "BottomA", "TopA"}));
}

TEST_F(EventDispatchTest, ClickGoesToTheTopmostBlockingImageNotTheButtonUnderIt) {
    RectTransform* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton("Button", canvas, {100, 100, 200, 100}, &clicks);
    // Spans 150 to 450 across and 50 to 350 up. As the later sibling it lies over the button at
    // {200, 150}, while at x = 120 the button is clear of it.
    Image* cover = ImageBox("Cover", canvas, {150, 50, 300, 300});
    cover->gameObject()->AddComponent<UiTest::Recorder>(&log);

    Tap({200, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log, (Strings{"Cover enter", "Cover down", "Cover up", "Cover click", "Cover exit"}));

    // Once the cover lets rays through, the button under it takes the click.
    cover->SetRaycastTarget(false);
    Tap({200, 150});
    EXPECT_EQ(clicks, 1);
    Tap({120, 150});  // beside the cover
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventDispatchTest, ClickBubblesToTheNearestParentThatHandlesIt) {
    RectTransform* canvas = MakeCanvas("Canvas");
    Image* panel = ImageBox("Panel", canvas, {0, 0, 500, 500});
    panel->gameObject()->AddComponent<UiTest::Recorder>(&log);
    // Neither Row nor Label gets a handler, so events that hit Label climb two levels to Panel.
    Image* row = ImageBox("Row", panel->rectTransform(), {0, 0, 400, 400});
    Image* label = ImageBox("Label", row->rectTransform(), {10, 10, 50, 50});

    Tap({20, 20});
    EXPECT_EQ(log, (Strings{"Panel enter", "Panel down", "Panel up", "Panel click", "Panel exit"}));
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(label->gameObject()), panel->gameObject());
    // The search goes up from the given object and not down, so the canvas finds nothing although
    // Panel below it handles clicks.
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(canvas->gameObject()), nullptr);
}

TEST_F(EventDispatchTest, PressAndReleaseOffTheButtonDoesNotClick) {
    RectTransform* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton("Button", canvas, {100, 100, 200, 100}, &clicks);
    struct Case {
        const char* name;
        Vector2 from, to;
        int clicks;
    };
    // The button spans 100 to 300 across and 100 to 200 up. The first row moves 10 pixels, as far
    // as the drag threshold, and must still click, since nothing there handles drags.
    const Case cases[] = {
        {"released over it", {150, 150}, {160, 150}, 1},
        {"released off it", {150, 150}, {600, 600}, 0},
        {"pressed off, released over it", {600, 600}, {150, 150}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        Finger(TouchPhase::Began, c.from);
        Finger(TouchPhase::Moved, c.to);
        Finger(TouchPhase::Ended, c.to);
        Lift();
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(EventDispatchTest, CanvasGroupsGateClicksAndRays) {
    RectTransform* canvas = MakeCanvas("Canvas");
    // Under is a sibling of Panel and not its parent, so an event the button leaves unhandled
    // cannot climb to it. It reacts when the ray itself gets through.
    Image* under = ImageBox("Under", canvas, {0, 0, 500, 500});
    under->gameObject()->AddComponent<UiTest::Recorder>(&log);
    RectTransform* panel = Box("Panel", canvas, {0, 0, 500, 500});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    int clicks = 0;
    Button* button = MakeButton("Button", panel, {100, 100, 200, 100}, &clicks);

    group->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log.empty()) << "the button still takes the ray, so nothing under it is clicked";

    group->SetInteractable(true);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);

    // The ray now passes the group's graphics and reaches Under. The log below holds one tap's
    // lines, which shows that neither earlier tap got there.
    group->SetBlocksRaycasts(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (Strings{"Under enter", "Under down", "Under up", "Under click", "Under exit"}));
}

TEST_F(EventDispatchTest, EnterAndExitFollowTheFingerThroughTheHierarchy) {
    RectTransform* canvas = MakeCanvas("Canvas");
    Image* panel = ImageBox("Panel", canvas, {0, 0, 500, 500});
    panel->gameObject()->AddComponent<UiTest::Recorder>(&log);
    Image* a = ImageBox("A", panel->rectTransform(), {0, 0, 100, 100});
    a->gameObject()->AddComponent<UiTest::Recorder>(&log);
    Image* b = ImageBox("B", panel->rectTransform(), {200, 0, 100, 100});
    b->gameObject()->AddComponent<UiTest::Recorder>(&log);

    // Enter goes to the object hit and then to its parents, while down stops at the first handler,
    // so Panel is entered but not pressed.
    Finger(TouchPhase::Began, {50, 50});
    EXPECT_TRUE(system->IsPointerOverGameObject(0));
    // Touches are looked up by finger number, so 0 finds this one and -1 does not.
    EXPECT_FALSE(system->IsPointerOverGameObject(-1));
    // Between A and B the shared parent stays entered. {400, 400} lies on Panel alone and {900,
    // 900} outside it, so Panel exits last.
    Finger(TouchPhase::Moved, {250, 50});
    Finger(TouchPhase::Moved, {400, 400});
    Finger(TouchPhase::Moved, {900, 900});
    EXPECT_FALSE(system->IsPointerOverGameObject(0));
    // The release goes to A, which took the press, though the finger is now far from it; no click
    // follows.
    Finger(TouchPhase::Ended, {900, 900});
    Lift();
    EXPECT_EQ(log, (Strings{"A enter", "Panel enter", "A down", "A exit", "B enter", "B exit", "Panel exit", "A up"}));
}

// Counts drag events on its object.
class DragProbe : public Behaviour,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler,
                  public IDropHandler {
public:
    // The log is borrowed, so it has to outlive the events this object receives.
    explicit DragProbe(Strings* log) : log_(log) {}
    void OnBeginDrag(PointerEventData&) override { log_->push_back(gameObject()->Name() + " begin"); }
    void OnDrag(PointerEventData& e) override {
        // Cutting x to a whole number keeps the text exact, as to_string on a float would add
        // decimals.
        log_->push_back(gameObject()->Name() + " drag " + std::to_string(static_cast<int>(e.position.x)));
    }
    void OnEndDrag(PointerEventData&) override { log_->push_back(gameObject()->Name() + " end"); }
    void OnDrop(PointerEventData&) override { log_->push_back(gameObject()->Name() + " drop"); }

private:
    Strings* log_;
};

TEST_F(EventDispatchTest, DragBeginsPastTheThresholdAndEndsWithDropWithoutAClick) {
    RectTransform* canvas = MakeCanvas("Canvas");
    Image* handle = ImageBox("Handle", canvas, {0, 0, 100, 100});
    handle->gameObject()->AddComponent<DragProbe>(&log);
    handle->gameObject()->AddComponent<UiTest::Recorder>(&log);
    Image* target = ImageBox("Target", canvas, {300, 0, 100, 100});
    target->gameObject()->AddComponent<DragProbe>(&log);
    // The moves below depend on this value: 9 pixels must not start a drag and 10 must.
    EXPECT_EQ(system->pixelDragThreshold(), 10);

    Finger(TouchPhase::Began, {50, 50});
    Finger(TouchPhase::Moved, {59, 50});  // inside the threshold
    // Reaching 10 pixels starts the drag and also delivers the first drag event in the same frame.
    Finger(TouchPhase::Moved, {60, 50});
    Finger(TouchPhase::Moved, {350, 50});
    Finger(TouchPhase::Ended, {350, 50});
    Lift();
    // When the finger moves off the handle, exit comes before drag. On release the order is up,
    // drop on the object underneath, then end, with no click because the press became a drag.
    EXPECT_EQ(log, (Strings{"Handle enter", "Handle down", "Handle begin", "Handle drag 60", "Handle exit",
                            "Handle drag 350", "Handle up", "Target drop", "Handle end"}));
}

// Selection and keyboard navigation from a scripted input.
class ScriptedInput : public BaseInput {
public:
    float horizontal = 0.0f;
    bool submit = false;
    // Axes other than Horizontal read 0, so the selection cannot move up or down.
    float GetAxisRaw(const std::string& axis) const override { return axis == "Horizontal" ? horizontal : 0.0f; }
    bool GetButtonDown(const std::string& button) const override { return button == "Submit" && submit; }
};

TEST_F(EventDispatchTest, KeyboardMovesTheSelectionAndSubmitsIt) {
    // Placed on the event system's object, this component supplies the module's input in place of
    // the devices.
    auto* input = system->gameObject()->AddComponent<ScriptedInput>();
    RectTransform* canvas = MakeCanvas("Canvas");
    int leftClicks = 0, rightClicks = 0;
    Button* left = MakeButton("Left", canvas, {100, 100, 100, 100}, &leftClicks);
    // Lies level with Left, so a push to the right finds it as the neighbour.
    Button* right = MakeButton("Right", canvas, {300, 100, 100, 100}, &rightClicks);

    system->SetSelectedGameObject(left->gameObject());
    EXPECT_EQ(left->currentSelectionState(), Selectable::SelectionState::Selected);
    input->horizontal = 1.0f;
    Runner().Step();
    EXPECT_EQ(system->currentSelectedGameObject(), right->gameObject());
    EXPECT_EQ(left->currentSelectionState(), Selectable::SelectionState::Normal);
    Runner().Step();  // held: no repeat before the delay
    EXPECT_EQ(system->currentSelectedGameObject(), right->gameObject());
    input->horizontal = 0.0f;
    // Stays true until the test clears it, so each frame run meanwhile would submit the selection
    // again.
    input->submit = true;
    Runner().Step();
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(leftClicks, 0);

    // A press on nothing that selects clears the selection.
    input->submit = false;
    Tap({1000, 1000});
    EXPECT_EQ(system->currentSelectedGameObject(), nullptr);
}

// A mouse scripted frame by frame.
class ScriptedMouse : public BaseInput {
public:
    Vector2 position;
    Vector2 scroll;
    // Indexed by button number, 0 to 2; the tests use 0 as the left button and 1 as the right.
    bool down[3] = {}, up[3] = {};
    bool mousePresent() const override { return true; }
    Vector2 mousePosition() const override { return position; }
    Vector2 mouseScrollDelta() const override { return scroll; }
    bool GetMouseButtonDown(int32_t b) const override { return down[b]; }
    bool GetMouseButtonUp(int32_t b) const override { return up[b]; }
    // Set the flags before calling this. The step runs first so that the module sees them, and
    // clearing them afterwards makes a press, release or scroll last one frame. The position is
    // kept.
    void Frame(HeadlessRunner& runner) {
        runner.Step();
        for (int b = 0; b < 3; ++b) down[b] = up[b] = false;
        scroll = Vector2::Zero();
    }
};

TEST_F(EventDispatchTest, MouseHoversClicksAndScrolls) {
    auto* mouse = system->gameObject()->AddComponent<ScriptedMouse>();
    RectTransform* canvas = MakeCanvas("Canvas");
    Image* view = ImageBox("View", canvas, {0, 300, 200, 200});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Box("Content", view->rectTransform(), {0, -400, 200, 600});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    // The content is 600 high from y = -400, so its top is level with the view's top at 200.
    // Scrolling down from there opens a gap, which a movement type with limits would not let
    // stand.
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    Image* target = ImageBox("Target", canvas, {0, 0, 100, 100});
    target->gameObject()->AddComponent<UiTest::Recorder>(&log);
    auto& runner = Runner();

    mouse->position = {50, 50};
    mouse->Frame(runner);
    EXPECT_TRUE(system->IsPointerOverGameObject());
    // The call without an argument asks about the mouse, while 0 is a finger, and no finger is
    // down.
    EXPECT_FALSE(system->IsPointerOverGameObject(0));
    mouse->down[1] = mouse->up[1] = true;  // a right click reaches handlers but is not a left click
    mouse->Frame(runner);
    mouse->down[0] = true;
    mouse->Frame(runner);
    mouse->up[0] = true;
    mouse->Frame(runner);
    mouse->position = {500, 50};
    mouse->Frame(runner);
    EXPECT_EQ(log, (Strings{"Target enter", "Target down", "Target up", "Target click", "Target down", "Target up",
                            "Target click", "Target exit"}));

    mouse->position = {100, 400};
    mouse->scroll = {0, 3};
    mouse->Frame(runner);
    // A wheel delta of 3 lowers the content by 3, from -400 to -403.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, -403.0f);
}

// Throws from its click handler.
class Thrower : public Behaviour, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
};

TEST_F(EventDispatchTest, AFailingHandlerIsLoggedAndTheOthersOnItsObjectStillRun) {
    RectTransform* canvas = MakeCanvas("Canvas");
    Image* target = ImageBox("Target", canvas, {0, 0, 100, 100});
    // Added ahead of the recorder, so the recorder's click line shows that the throw did not stop
    // the handlers after it.
    target->gameObject()->AddComponent<Thrower>();
    target->gameObject()->AddComponent<UiTest::Recorder>(&log);
    auto* disabled = target->gameObject()->AddComponent<UiTest::Recorder>(&log);
    // If this second recorder took part, the lines in the log would be doubled.
    disabled->SetEnabled(false);
    Tap({50, 50});
    EXPECT_EQ(log, (Strings{"Target enter", "Target down", "Target up", "Target click", "Target exit"}));
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "boom"));
}

TEST_F(EventDispatchTest, EventSystemOfAnUnloadedSceneStopsBeingCurrent) {
    Scene extra = SceneManager::CreateScene("Extra");
    auto* go = GameObject::Create("SceneEvents");
    auto* sceneSystem = go->AddComponent<EventSystem>();
    go->AddComponent<StandaloneInputModule>();
    SceneManager::MoveGameObjectToScene(go, extra);
    // The system enabled earliest is the current one, so turning this one off and on puts it
    // behind the scene's.
    system->SetEnabled(false);
    system->SetEnabled(true);  // now enabled after the scene's one
    EXPECT_EQ(EventSystem::current(), sceneSystem);

    SceneManager::UnloadSceneAsync(extra);
    // Unloading is asynchronous, so some frames are run before the scene's system is expected to
    // be gone.
    Runner().RunFrames(3);
    EXPECT_EQ(EventSystem::current(), system);

    // The remaining one routes input.
    RectTransform* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton("Button", canvas, {0, 0, 100, 100}, &clicks);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST_F(EventDispatchTest, TheDevicesMouseAndKeysReachTheModuleThroughTheInputLayer) {
    // The Engine:: prefix is needed because the ScriptedInput component defined above hides the
    // engine's class of that name. No input component is added here, so the module reads the
    // scripted devices.
    Engine::ScriptedInput::SetMousePresent(true);
    RectTransform* canvas = MakeCanvas("Canvas");
    Image* target = ImageBox("Target", canvas, {0, 0, 100, 100});
    target->gameObject()->AddComponent<UiTest::Recorder>(&log);
    auto& runner = Runner();
    Engine::ScriptedInput::MoveMouse({50, 50});
    // A step follows each change; without one between press and release, both would fall into the
    // same frame.
    runner.Step();
    Engine::ScriptedInput::PressMouseButton(0);
    runner.Step();
    Engine::ScriptedInput::ReleaseMouseButton(0);
    runner.Step();
    // The mouse stays over the target, so no exit line follows, unlike after a tap, where the
    // finger is lifted.
    EXPECT_EQ(log, (Strings{"Target enter", "Target down", "Target up", "Target click"}));
}

}  // namespace
