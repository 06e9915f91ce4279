/*
 * Drives the slider, scroll rectangle, scrollbar, button, toggle, dropdown and input field with
 * simulated pointer and key events and checks the state that follows. The fixtures place boxes by
 * x, y, width and height under one canvas, so the expected values can be worked out from the
 * finger positions. Frames pass through Runner(), and listeners record notifications so that
 * silent changes can be told from announced ones. Steps often build on earlier ones, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "EventTestSupport.h"
#include "engine/ui/BaseInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace Engine;
using Strings = std::vector<std::string>;

namespace {

// A derived fixture must call this SetUp() before it builds anything under canvas, which is null
// until then.
class WidgetTest : public UiTest::EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    RectTransform* canvas = nullptr;
};

// Slider at (100, 100), 200 x 20, values 0 .. 10; a 20-pixel handle on a stretched slide area.
class SliderTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Image* background = ImageBox("Slider", canvas, {100, 100, 200, 20});
        slider = background->gameObject()->AddComponent<Slider>();
        RectTransform* fillArea = Box("Fill Area", background->rectTransform(), {0, 0, 200, 20});
        fill = Box("Fill", fillArea, {0, 0, 0, 0});
        RectTransform* area = Box("Handle Slide Area", background->rectTransform(), {0, 0, 200, 20});
        handle = ImageBox("Handle", area, {0, 0, 0, 0})->rectTransform();
        handle->SetSizeDelta({20, 0});
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->SetMaxValue(10.0f);
        slider->onValueChanged().Add([this](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> changes;
};

// The track runs from x 100 to 300, so the value is (x - 100) / 200 * 10, held within 0 and 10: x
// 153 gives 2.65 and x 400 gives 10.
TEST_F(SliderTest, DragSetsTheValueFromThePointer) {
    struct Step {
        TouchPhase phase;
        float x;
        float value;
    };
    const Step steps[] = {
        {TouchPhase::Began, 150, 2.5f},   // a press beside the handle jumps to the pointer
        {TouchPhase::Moved, 153, 2.65f},  // no drag threshold
        {TouchPhase::Moved, 250, 7.5f},  {TouchPhase::Moved, 400, 10.0f},
        {TouchPhase::Moved, 40, 0.0f},   {TouchPhase::Ended, 40, 0.0f},
    };
    for (const Step& s : steps) {
        Finger(s.phase, {s.x, 110});
        EXPECT_NEAR(slider->value(), s.value, 1e-4f) << "at x " << s.x;
    }
    Lift();
    // Six steps give five notifications: the release at x 40 leaves the value at 0, and an
    // unchanged value is not announced.
    EXPECT_EQ(changes.size(), 5u);
    EXPECT_EQ(fill->AnchorMax().x, 0.0f);

    // The silent setter still moves the fill and the handle, both to 0.4 of the range, but adds
    // nothing to changes.
    slider->SetValueWithoutNotify(4.0f);
    EXPECT_EQ(changes.size(), 5u);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.4f);
    EXPECT_FLOAT_EQ(handle->AnchorMin().x, 0.4f);
    EXPECT_FLOAT_EQ(handle->AnchorMax().x, 0.4f);
}

TEST_F(SliderTest, GrabbingTheHandleKeepsItsOffsetAndWholeNumbersRoundHalfToEven) {
    slider->SetValue(5.0f);  // handle centred at x 200
    // The press is 5 pixels right of the handle's centre, and that offset is kept while dragging:
    // at x 245 the centre is at 240, and (240 - 100) / 200 * 10 is 7.
    Finger(TouchPhase::Began, {205, 110});
    EXPECT_FLOAT_EQ(slider->value(), 5.0f) << "grabbing the handle does not move it";
    Finger(TouchPhase::Moved, {245, 110});
    EXPECT_NEAR(slider->value(), 7.0f, 1e-4f);
    Finger(TouchPhase::Ended, {245, 110});
    Lift();

    slider->SetWholeNumbers(true);
    // Halves go to the even neighbour: 2.5 becomes 2, but 3.5 becomes 4. After the third tap the
    // handle is centred at 260, so the last tap lands on it and leaves 8 as it is.
    const std::pair<float, float> taps[] = {{150, 2}, {170, 4}, {250, 8}, {260, 8}};  // 2.5, 3.5, 7.5, 8
    for (auto [x, value] : taps) {
        Tap({x, 110});
        EXPECT_EQ(slider->value(), value) << "at x " << x;
    }
    slider->SetDirection(Slider::Direction::RightToLeft);
    Tap({150, 110});
    EXPECT_EQ(slider->value(), 8.0f);  // 7.5 from the right
}

// Viewport 200 x 200 at (100, 100) showing the top of a 200 x 600 content.
class ScrollRectTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Image* view = ImageBox("View", canvas, {100, 100, 200, 200});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = UI::CreateObject("Content", view->rectTransform());
        // Anchors and pivot in the top-left corner make the anchored y the distance scrolled: 0
        // shows the top and 600 - 200 = 400 shows the bottom.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({200, 600});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        Runner().Step();
    }
    float Y() const { return content->AnchoredPosition().y; }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, ElasticEdgeStretchesUnderTheFingerAndSettlesBack) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    Finger(TouchPhase::Began, {200, 200});
    Finger(TouchPhase::Moved, {200, 210});  // the drag begins here
    Finger(TouchPhase::Moved, {200, 310});
    // The 100 pixels count from y 210, where the drag began, not from the press at 200. With 400
    // pixels hidden, the normalized position is 1 - 100 / 400 = 0.75.
    EXPECT_FLOAT_EQ(Y(), 100.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-5f);
    // 100 pixels down past the top edge: the content follows by the rubber band's 43.1 only.
    Finger(TouchPhase::Moved, {200, 110});
    EXPECT_NEAR(Y(), -43.1373f, 1e-3f);
    Finger(TouchPhase::Ended, {200, 110});
    Lift();
    std::vector<float> ys;
    for (int i = 0; i < 30; ++i) {
        Runner().Step();
        ys.push_back(Y());
    }
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_GE(ys[i], ys[i - 1]) << "frame " << i;
    // Index 0 is the first frame stepped after Lift(), so an extra or missing frame before the
    // loop would shift the whole curve and break these values.
    const std::pair<int, float> pinned[] = {{0, -42.7612f}, {5, -16.5537f}, {11, -3.6196f}, {29, -0.0416f}};
    for (auto [frame, y] : pinned) EXPECT_NEAR(ys[static_cast<size_t>(frame)], y, 1e-3f) << "frame " << frame;
    Runner().RunFrames(60);  // the last hundredths creep in: the settling speed is dropped below 1 pixel a second
    EXPECT_NEAR(Y(), -0.0027f, 1e-4f);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, InertiaKeepsTheFlickGoingAndDecaysByTheRatePerSecond) {
    Finger(TouchPhase::Began, {200, 150});
    Finger(TouchPhase::Moved, {200, 160});
    for (int i = 1; i <= 4; ++i) Finger(TouchPhase::Moved, {200, 160.0f + 20.0f * i});
    Finger(TouchPhase::Ended, {200, 240});
    float released = Y();
    float v0 = scroll->velocity().y;
    EXPECT_GT(v0, 100.0f);
    Lift();
    EXPECT_GT(Y(), released);
    // The rate 0.135 is the share of speed left after one second. A frame of 1/60 s keeps the 60th
    // root of it, about 0.967.
    const float keep = std::pow(0.135f, 1.0f / 60.0f);
    float v = scroll->velocity().y;
    for (int i = 0; i < 10; ++i) {
        float y = Y();
        Runner().Step();
        EXPECT_NEAR(scroll->velocity().y, v * keep, 1e-3f);
        // The speed decays before it moves the content, so the step uses v * keep; with the old v
        // it would miss by more than the tolerance.
        EXPECT_NEAR(Y() - y, v * keep / 60.0f, 1e-3f);
        v = scroll->velocity().y;
    }
    scroll->SetInertia(false);
    Runner().Step();
    EXPECT_EQ(scroll->velocity().y, 0.0f);

    // Position 0 is the bottom, where y is 400. Clamped movement ignores a wheel step further
    // down, while a step up takes 30 from y, one pixel per unit.
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(Y(), 400.0f, 1e-3f);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    PointerEventData wheel;
    wheel.scrollDelta = {0, -30};
    scroll->OnScroll(wheel);
    EXPECT_NEAR(Y(), 400.0f, 1e-3f) << "clamped at the bottom";
    wheel.scrollDelta = {0, 30};
    scroll->OnScroll(wheel);
    EXPECT_NEAR(Y(), 370.0f, 1e-3f);
}

TEST_F(ScrollRectTest, LinkedScrollbarShowsThePositionAndDraggingItScrolls) {
    Image* track = ImageBox("Scrollbar", canvas, {310, 100, 20, 200});
    auto* bar = track->gameObject()->AddComponent<Scrollbar>();
    RectTransform* area = Box("Sliding Area", track->rectTransform(), {0, 0, 20, 200});
    bar->SetHandleRect(ImageBox("Handle", area, {0, 0, 0, 0})->rectTransform());
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    scroll->SetVerticalScrollbar(bar);
    Runner().Step();
    // The handle takes the visible share, 200 / 600, and with the value at 1 its lower edge sits
    // at 2/3 of the track.
    EXPECT_NEAR(bar->size(), 1.0f / 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    EXPECT_NEAR(bar->handleRect()->AnchorMin().y, 2.0f / 3.0f, 1e-5f);

    // The handle spans 233.3 .. 300; taken 13.3 above its centre and moved 10 down.
    Finger(TouchPhase::Began, {320, 280});
    Finger(TouchPhase::Moved, {320, 270});
    // The handle can travel 200 - 66.7 = 133.3 pixels, so 10 pixels down lowers the value by
    // 0.075. The content follows to (1 - 0.925) * 400 = 30.
    EXPECT_NEAR(bar->value(), 0.925f, 1e-4f);
    EXPECT_NEAR(Y(), 30.0f, 1e-2f);
    Finger(TouchPhase::Ended, {320, 270});
    Lift();

    scroll->SetVerticalNormalizedPosition(0.0f);
    Runner().Step();
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    // Three steps leave the values 0, 0.5 and 1, so 0.7 snaps to 0.5 and the content lands
    // halfway, at 200 of 400.
    bar->SetNumberOfSteps(3);
    bar->SetValue(0.7f);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_NEAR(Y(), 200.0f, 1e-2f);
}

TEST_F(WidgetTest, ColourTintFollowsTheStateAndFadesOverItsDuration) {
    Image* face = ImageBox("Button", canvas, {100, 100, 100, 100});
    auto* button = face->gameObject()->AddComponent<Button>();
    EXPECT_EQ(button->targetGraphic(), face);
    ColorBlock colors;
    colors.normalColor = Color(1, 1, 1, 1);
    colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    colors.selectedColor = Color(0.25f, 0.25f, 0.25f, 1);
    colors.disabledColor = Color(0.2f, 0.2f, 0.2f, 0.5f);
    colors.colorMultiplier = 2.0f;
    colors.fadeDuration = 0.1f;
    button->SetColors(colors);
    // The multiplier scales all four channels, alpha included, and the result is not capped at 1.
    // The pressed grey therefore becomes (1, 1, 1, 2).
    EXPECT_TRUE(button->CurrentTint() == Color(2, 2, 2, 2));

    Finger(TouchPhase::Began, {150, 150});
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_TRUE(button->TargetTint() == Color(1, 1, 1, 2));
    EXPECT_TRUE(button->CurrentTint() == Color(2, 2, 2, 2)) << "the fade starts from the old tint";
    Runner().RunFrames(3);  // 0.05 s of 0.1
    EXPECT_TRUE(button->CurrentTint() == Color(1.5f, 1.5f, 1.5f, 2));
    Runner().RunFrames(3);
    EXPECT_TRUE(button->CurrentTint() == Color(1, 1, 1, 2));
    Runner().RunFrames(1);
    EXPECT_TRUE(face->CanvasRendererColor() == Color(1, 1, 1, 2)) << "the graphic fades its drawn colour too";
    Finger(TouchPhase::Ended, {150, 150});
    Lift();
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Selected);

    // The CanvasGroup disables the button from outside. No frame runs before the checks, so state
    // and tint must switch at once, without the fade: 0.2 * 2 = 0.4 and alpha 0.5 * 2 = 1.
    face->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_TRUE(button->CurrentTint() == Color(0.4f, 0.4f, 0.4f, 1));
}

class ToggleGroupTest : public WidgetTest {
protected:
    // The listener is added before the toggle joins, so a change made by joining can reach the log
    // too. The group must already exist.
    Toggle* MakeToggle(const std::string& name, float x) {
        auto* t = ImageBox(name, canvas, {x, 100, 50, 50})->gameObject()->AddComponent<Toggle>();
        t->onValueChanged().Add([this, name](bool on) { log.push_back(name + (on ? " on" : " off")); });
        t->SetGroup(group);
        return t;
    }
    void SetUp() override {
        WidgetTest::SetUp();
        group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
        a = MakeToggle("A", 0);
        b = MakeToggle("B", 100);
        c = MakeToggle("C", 200);
    }
    Strings States() const { return {a->isOn() ? "A" : "-", b->isOn() ? "B" : "-", c->isOn() ? "C" : "-"}; }
    ToggleGroup* group = nullptr;
    Toggle *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(ToggleGroupTest, ExactlyOneOnUnlessSwitchingOffIsAllowed) {
    EXPECT_EQ(States(), (Strings{"A", "-", "-"})) << "the first member is switched on";
    log.clear();
    Tap({120, 120});
    EXPECT_EQ(States(), (Strings{"-", "B", "-"}));
    // The toggle being replaced is announced as off before the new one is announced as on.
    EXPECT_EQ(log, (Strings{"A off", "B on"}));
    log.clear();
    Tap({120, 120});
    EXPECT_EQ(States(), (Strings{"-", "B", "-"})) << "the last one on stays on";
    EXPECT_TRUE(log.empty());

    // A silent change still obeys the group: B goes off as C comes on, and neither is logged.
    c->SetIsOnWithoutNotify(true);
    EXPECT_EQ(States(), (Strings{"-", "-", "C"}));
    EXPECT_TRUE(log.empty());

    group->SetAllowSwitchOff(true);
    Tap({220, 120});
    EXPECT_EQ(States(), (Strings{"-", "-", "-"}));
    EXPECT_EQ(log, (Strings{"C off"}));
    EXPECT_FALSE(group->AnyTogglesOn());

    // A leaves the group before it is switched on, so A and B can be on together.
    // SetAllTogglesOff() then reaches B but not A.
    b->SetIsOn(true);
    a->SetGroup(nullptr);
    a->SetIsOn(true);  // no longer a member
    EXPECT_EQ(States(), (Strings{"A", "B", "-"}));
    group->SetAllTogglesOff(false);
    EXPECT_EQ(States(), (Strings{"A", "-", "-"}));
    EXPECT_EQ(group->ActiveToggles().size(), 0u);
}

TEST_F(WidgetTest, DropdownListPicksAnOptionAndTheBlockerClosesIt) {
    Image* face = ImageBox("Dropdown", canvas, {100, 500, 200, 40});
    auto* dropdown = face->gameObject()->AddComponent<Dropdown>();
    auto* caption = Box("Label", face->rectTransform(), {0, 0, 200, 40})->gameObject()->AddComponent<Text>();
    Image* tpl = ImageBox("Template", face->rectTransform(), {0, -300, 200, 300});
    RectTransform* contentRect = Box("Content", tpl->rectTransform(), {0, 0, 200, 300});
    // Each option gets a row made from this item, stacked downwards at its height of 40. The
    // template covers y 200 to 500 on the canvas, so the first row spans 460 to 500.
    Image* item = ImageBox("Item", contentRect, {0, 260, 200, 40});
    item->gameObject()->AddComponent<Toggle>();
    auto* itemLabel = Box("Item Label", item->rectTransform(), {0, 0, 200, 40})->gameObject()->AddComponent<Text>();
    dropdown->SetTemplate(tpl->rectTransform());
    dropdown->SetCaptionText(caption);
    dropdown->SetItemText(itemLabel);
    dropdown->AddOptions(Strings{"Low", "Mid", "High"});
    std::vector<int32_t> picked;
    dropdown->onValueChanged().Add([&picked](int32_t v) { picked.push_back(v); });
    Runner().Step();
    EXPECT_FALSE(tpl->gameObject()->ActiveSelf());
    EXPECT_EQ(caption->GetText(), "Low");

    Tap({150, 520});
    ASSERT_TRUE(dropdown->IsExpanded());
    auto items = dropdown->Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1]->gameObject()->Name(), "Item 1: Mid");
    EXPECT_TRUE(items[0]->isOn());
    Tap({150, 440});  // the second item: 200 + 260 - 40 .. + 40
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(picked, std::vector<int32_t>{1});
    EXPECT_EQ(caption->GetText(), "Mid");
    EXPECT_EQ(system->currentSelectedGameObject(), face->gameObject());

    Tap({150, 520});
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({1500, 1000});  // outside: the blocker takes it
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 1);

    dropdown->SetValueWithoutNotify(2);
    EXPECT_EQ(caption->GetText(), "High");
    // An index past the end is held at the last option, 2. That is already the value, so nothing
    // is announced and picked keeps its single entry.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(picked, std::vector<int32_t>{1});
    dropdown->ClearOptions();
    EXPECT_EQ(caption->GetText(), "");
}

// Types queued keys, one frame's worth at a time.
class KeyboardInput : public BaseInput {
public:
    std::deque<KeyEvent> keys;
    // Hands over one event per call and returns false once the queue is empty. A single Step()
    // takes in a whole typed string below, so this is polled repeatedly within a frame.
    bool PollKeyEvent(KeyEvent& out) override {
        if (keys.empty()) return false;
        out = keys.front();
        keys.pop_front();
        return true;
    }
    // Queues one event per byte, so only ASCII text arrives as whole characters.
    void Type(const std::string& s) {
        for (char ch : s) keys.push_back({KeyEvent::Key::None, std::string(1, ch)});
    }
    void Press(KeyEvent::Key key) { keys.push_back({key, {}}); }
};

TEST_F(WidgetTest, InputFieldFiltersTypedTextByContentType) {
    auto* keyboard = system->gameObject()->AddComponent<KeyboardInput>();
    Image* face = ImageBox("InputField", canvas, {100, 100, 300, 40});
    auto* field = face->gameObject()->AddComponent<InputField>();
    auto* label = Box("Text", face->rectTransform(), {0, 0, 300, 40})->gameObject()->AddComponent<Text>();
    auto* hint = Box("Placeholder", face->rectTransform(), {0, 0, 300, 40})->gameObject()->AddComponent<Text>();
    field->SetTextComponent(label);
    field->SetPlaceholder(hint);
    Strings submitted, ended;
    field->onSubmit().Add([&submitted](std::string s) { submitted.push_back(s); });
    field->onEndEdit().Add([&ended](std::string s) { ended.push_back(s); });

    struct Case {
        InputField::ContentType type;
        int32_t limit;
        std::string typed, text, shown;
    };
    using T = InputField::ContentType;
    // A limit of 0 means no limit. Filters drop what does not fit: a minus sign counts only at the
    // start, a second decimal separator is lost, and an address keeps one @ and no double dots.
    // Name fixes the case of each word and joins double spaces, but the letter after an apostrophe
    // stays small. Password and Pin keep the real text and show asterisks.
    const Case cases[] = {
        {T::Standard, 0, "Hello, World!", "Hello, World!", "Hello, World!"},
        {T::Standard, 3, "abcdef", "abc", "abc"},
        {T::IntegerNumber, 0, "-12a3-4", "-1234", "-1234"},
        {T::DecimalNumber, 0, "3.1.4,5", "3.145", "3.145"},
        {T::Alphanumeric, 0, "ab_c 9!", "abc9", "abc9"},
        {T::Name, 0, "jOHN  o'neil", "John O'neil", "John O'neil"},
        {T::EmailAddress, 0, "a..b@@c.d", "a.b@c.d", "a.b@c.d"},
        {T::Password, 0, "secret", "secret", "******"},
        {T::Pin, 0, "12ab34", "1234", "****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        field->SetText("");
        EXPECT_TRUE(hint->Enabled());
        Tap({150, 120});
        ASSERT_TRUE(field->isFocused());
        keyboard->Type(c.typed);
        Runner().Step();
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(label->GetText(), c.shown);
        EXPECT_FALSE(hint->Enabled());
        keyboard->Press(KeyEvent::Key::Return);
        Runner().Step();
        EXPECT_FALSE(field->isFocused());
        ASSERT_FALSE(submitted.empty());
        EXPECT_EQ(submitted.back(), c.text);
        EXPECT_EQ(ended.back(), c.text);
    }

    // Editing keys, then Escape restores the text editing began with.
    field->SetContentType(T::Standard);
    field->SetCharacterLimit(0);
    field->SetText("abc");
    Tap({150, 120});
    // The caret starts at the end: Backspace leaves ab, Home and x give xab, and Delete removes
    // the a after the caret. All four events are handled in one frame, in queue order.
    keyboard->Press(KeyEvent::Key::Backspace);
    keyboard->Press(KeyEvent::Key::Home);
    keyboard->Type("x");
    keyboard->Press(KeyEvent::Key::Delete);
    Runner().Step();
    EXPECT_EQ(field->text(), "xb");
    size_t submits = submitted.size();
    // Escape ends editing, so onEndEdit reports the restored abc, but it does not count as a
    // submit.
    keyboard->Press(KeyEvent::Key::Escape);
    Runner().Step();
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(ended.back(), "abc");
    EXPECT_EQ(submitted.size(), submits);

    field->SetReadOnly(true);
    Tap({150, 120});
    keyboard->Type("zz");
    Runner().Step();
    EXPECT_EQ(field->text(), "abc");
    field->DeactivateInputField();
    EXPECT_EQ(ended.back(), "abc");
}

}  // namespace

namespace {

TEST_F(WidgetTest, AToggleFadesItsMarkToItsStateOrSetsItAtOnce) {
    auto* toggle = ImageBox("Toggle", canvas, {100, 100, 50, 50})->gameObject()->AddComponent<Toggle>();
    Image* mark = ImageBox("Mark", toggle->GetComponent<RectTransform>(), {0, 0, 20, 20});
    toggle->SetGraphic(mark);
    EXPECT_FLOAT_EQ(mark->CanvasRendererColor().a, 0.0f) << "off: hidden at once";
    toggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(mark->CanvasRendererColor().a, 0.0f) << "the fade starts on the next frame";
    Runner().RunFrames(10);
    EXPECT_FLOAT_EQ(mark->CanvasRendererColor().a, 1.0f);
    // Without a transition the alpha must change within the call itself, so no frame runs before
    // the check.
    toggle->SetToggleTransition(Toggle::ToggleTransition::None);
    toggle->SetIsOn(false);
    EXPECT_FLOAT_EQ(mark->CanvasRendererColor().a, 0.0f) << "no transition: at once";
}

}  // namespace
