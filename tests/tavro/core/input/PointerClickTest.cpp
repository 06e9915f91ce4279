/*
 * Sends taps through the event system to images on a canvas and records what the click components
 * pass on. PointerClickHandler forwards a click with its position unless a control on the same
 * object is not interactable. CanvasBlocker announces through static events when it locks and
 * unlocks the canvas and when it is clicked. Those events outlive a single test, so the fixture
 * resets them before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventTestSupport.h"
#include "tavro/core/input/CanvasBlocker.h"
#include "tavro/core/input/PointerClickHandler.h"

namespace {

using Engine::Image;
using Engine::PointerEventData;
using Tavro::CanvasBlocker;
using Tavro::PointerClickHandler;

class PointerClickTest : public UiTest::EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        CanvasBlocker::ResetForTests();
        canvas = MakeCanvas("Canvas");
    }
    void TearDown() override {
        EventFixture::TearDown();
        CanvasBlocker::ResetForTests();
    }
    Engine::RectTransform* canvas = nullptr;
};

TEST_F(PointerClickTest, AClickIsPassedOnUnlessTheObjectsControlIsNotInteractable) {
    struct Case {
        const char* name;
        bool withButton;
        bool interactable;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"no control", false, true, {"150,150"}},
        {"interactable button", true, true, {"150,150"}},
        {"button not interactable", true, false, {}},
    };
    for (const Case& c : cases) {
        Image* image = ImageBox(c.name, canvas, {100, 100, 100, 100});
        // The button shares the image's object, because it is the control on the clicked object
        // itself that decides whether the click is passed on.
        if (c.withButton) image->gameObject()->AddComponent<Engine::Button>()->SetInteractable(c.interactable);
        auto* handler = image->gameObject()->AddComponent<PointerClickHandler>();
        std::vector<std::string> heard;
        PointerClickHandler* chained = handler->OnClick([&heard](PointerEventData* data) {
            heard.push_back(std::to_string(static_cast<int>(data->position.x)) + "," +
                            std::to_string(static_cast<int>(data->position.y)));
        });
        EXPECT_EQ(chained, handler);
        // The box starts at 100 and is 100 wide and high, so the tap at 150 hits its middle and is
        // recorded as "150,150".
        Tap({150, 150});
        EXPECT_EQ(heard, c.heard) << c.name;
        // The next case puts its image in the same place, so this one has to go first or it could
        // take the tap. It also ends the handler before the vector it refers to goes out of scope.
        Engine::Object::DestroyImmediate(image->gameObject());
    }
}

// All three events write to one list, so their order is checked too: adding the component locks
// the canvas, the tap is told while it is locked, and deactivating the object unlocks it.
TEST_F(PointerClickTest, ABlockerLocksTheCanvasWhileEnabledAndTellsItsClicks) {
    std::vector<std::string> heard;
    CanvasBlocker::OnCanvasLocked() += [&heard](bool locked) { heard.push_back(locked ? "locked" : "unlocked"); };
    CanvasBlocker::OnClick() += [&heard] { heard.push_back("click"); };
    Image* image = ImageBox("Blocker", canvas, {0, 0, 400, 400});
    image->gameObject()->AddComponent<CanvasBlocker>();
    Tap({200, 200});
    // The handlers refer to a vector local to this test, so the unlocking has to happen here,
    // before the test returns.
    image->gameObject()->SetActive(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"locked", "click", "unlocked"}));
}

}  // namespace
