/*
 * Shows the warning panel and the service message from their shipped templates and checks that
 * their references are filled and that the right parts are visible. Each test calls a static Show
 * method and inspects the instance it returns. OrderedViewsManager and the loaded assets are
 * shared by the whole run, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "tavro/core/gui/OrderedViewsManager.h"
#include "tavro/core/gui/ServiceMessage.h"
#include "tavro/core/gui/WarningPanel.h"
#include "tavro/core/services/ServicesFixture.h"

namespace {

using Tavro::ServiceMessage;
using Tavro::WarningPanel;

// The shipped templates and pictures.
class PanelTemplatesTest : public TavroTests::ServicesTest {
protected:
    // The base set-up runs first because the runner it provides is used here. A frame is 0.1 s, so
    // a few frames cover a noticeable stretch of panel time.
    void SetUp() override {
        ServicesTest::SetUp();
        Tavro::OrderedViewsManager::ResetForTests();
        Engine::Resources::UnloadAll();
        Runner().SetFrameTime(0.1f);
    }
    // The base tear-down goes first, so the view manager is reset and the assets are unloaded only
    // after it has finished.
    void TearDown() override {
        ServicesTest::TearDown();
        Tavro::OrderedViewsManager::ResetForTests();
        Engine::Resources::UnloadAll();
    }
};

TEST_F(PanelTemplatesTest, TheWarningPanelTemplateCarriesEveryReferenceAndStartsBare) {
    WarningPanel* panel = WarningPanel::Show(false, true);
    // Checked before any reference, so that a panel not built from its template stops the test
    // here.
    ASSERT_FALSE(panel->is_empty_prefab);
    EXPECT_TRUE(panel->animator && panel->panel && panel->tigle_text && panel->warning_text && panel->toggle &&
                panel->toggle_text && panel->image && panel->process_indicator && panel->accept_button &&
                panel->cancel_button);
    // The parts have different types, so each is cast to Component to fit one list. The panel is
    // shown without content, and a part left active in the template would appear in every message
    // that does not use it.
    for (Engine::Component* part : {static_cast<Engine::Component*>(panel->tigle_text.Get()),
                                    static_cast<Engine::Component*>(panel->warning_text.Get()),
                                    static_cast<Engine::Component*>(panel->toggle.Get()),
                                    static_cast<Engine::Component*>(panel->image.Get()),
                                    static_cast<Engine::Component*>(panel->process_indicator.Get()),
                                    static_cast<Engine::Component*>(panel->accept_button.Get()),
                                    static_cast<Engine::Component*>(panel->cancel_button.Get())})
        EXPECT_FALSE(part->gameObject()->ActiveSelf()) << part->gameObject()->Name();
    Runner().RunFrames(3);
    EXPECT_FALSE(Log().Contains(Engine::LogLevel::Error, ""));
    panel->HideMessage();
    // Eight frames are 0.8 s, which gives the hiding time to run before the log is checked again.
    Runner().RunFrames(8);
    EXPECT_FALSE(Log().Contains(Engine::LogLevel::Error, ""));
}

TEST_F(PanelTemplatesTest, TheNoConnectionPanelShowsTheNointernetPicture) {
    Engine::Sprite* picture = Engine::Resources::LoadSprite("Nointernet");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->Texture(), nullptr);
    EXPECT_EQ(picture->Texture()->Width(), 64);
    WarningPanel* panel = WarningPanel::ShowNoConnection(true, true);
    // Compared by pointer: the panel must show the very sprite object loaded above, not merely one
    // that looks the same.
    EXPECT_EQ(panel->image->GetSprite(), picture);
    EXPECT_TRUE(panel->image->gameObject()->ActiveSelf());
}

TEST_F(PanelTemplatesTest, TheServiceMessageTemplateShowsItsText) {
    ServiceMessage* message = ServiceMessage::Show("Hello", 0.0f);
    ASSERT_FALSE(message->is_empty_prefab);
    ASSERT_TRUE(message->message);
    // No frame is run after Show, so the text and the active state have to be set within the call
    // itself.
    EXPECT_EQ(message->message->GetText(), "Hello");
    EXPECT_TRUE(message->message->gameObject()->ActiveSelf());
    ServiceMessage::Hide(0.0f);
    // The pointer from Show is used again here, so Hide must switch the text off without
    // destroying the message.
    EXPECT_FALSE(message->message->gameObject()->ActiveSelf());
}

}  // namespace
