/*
 * Feeds scripted keys to the key listener one frame at a time and compares what the handlers
 * heard, written as name and key code, such as "a:27" for Escape. Keys and handlers are kept in
 * static lists, and the listener object is enabled only while neither list is empty. Escape is
 * listed from the start, so several tests never add it. The static state is reset before and after
 * each test.
 */
#include "tavro/core/input/KeyListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/support/SceneSwitchFixture.h"

namespace {

using Engine::KeyCode;
using Engine::ScriptedInput;
using Tavro::KeyListener;

class KeyListenerTest : public TavroTests::SceneLoaderTest {
protected:
    void SetUp() override {
        SceneLoaderTest::SetUp();
        KeyListener::ResetForTests();
    }
    void TearDown() override {
        SceneLoaderTest::TearDown();
        KeyListener::ResetForTests();
    }

    // A frame in which the key goes down, then one in which it goes up.
    void Press(KeyCode key) {
        // The listener has to see a frame with the key down and another with it up; without the
        // second, the next Press of the same key would not count as going down again.
        ScriptedInput::PressKey(key);
        Runner().Step();
        ScriptedInput::ReleaseKey(key);
        Runner().Step();
    }
    KeyListener::KeyHandler Recorder(const std::string& name) {
        // The handler writes into the fixture's own list, so it may be raised as long as the
        // fixture lives.
        return [this, name](KeyCode key) { heard.push_back(name + ":" + std::to_string(static_cast<int>(key))); };
    }
    // Also false when no listener object exists yet, so a test that needs it to exist but be
    // disabled checks Instance separately.
    static bool ListenerEnabled() { return KeyListener::Instance() && KeyListener::Instance()->Enabled(); }

    std::vector<std::string> heard;
};

// The back button arrives as key 27. Space is silent until AddKey lists it, and then gives 32 once
// for each handler, in the order the handlers were added.
TEST_F(KeyListenerTest, EveryHandlerHearsEveryListedKeyOnceAndNoneDuringATransition) {
    KeyListener::OnKeyPressed() += Recorder("a");
    KeyListener::OnKeyPressed() += Recorder("b");
    ScriptedInput::PressBack();
    Runner().Step();
    Runner().Step();  // held, not down again
    ScriptedInput::ReleaseBack();
    Runner().Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"a:27", "b:27"}));

    heard.clear();
    Press(KeyCode::Space);
    KeyListener::AddKey(KeyCode::Space);
    Press(KeyCode::Space);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:32", "b:32"}));

    heard.clear();
    Tavro::SceneManagement::SceneLoaderBase::SwitchToScene("Level_1");
    ASSERT_TRUE(Loading());
    Press(KeyCode::Escape);
    // Loading is checked on both sides of the press, so both of its frames are known to lie inside
    // the transition. The press after it has settled shows that the handlers survived the scene
    // change.
    ASSERT_TRUE(Loading());
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(RunUntilSettled());
    Press(KeyCode::Escape);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:27", "b:27"}));
}

// The listener object appears with the first handler and is then kept. Removing the last handler
// or the last key only disables it, and adding one back enables it again.
TEST_F(KeyListenerTest, TheListenerRunsOnlyWhileItHasHandlersAndKeys) {
    // Kept in a variable so that -= is given the same handler that += received.
    const KeyListener::KeyHandler handler = Recorder("h");
    KeyListener::AddKey(KeyCode::Space);
    EXPECT_EQ(KeyListener::Instance(), nullptr);  // listing a key alone makes no agent

    KeyListener::OnKeyPressed() += handler;
    EXPECT_TRUE(ListenerEnabled());
    KeyListener::OnKeyPressed() -= handler;
    ASSERT_NE(KeyListener::Instance(), nullptr);
    EXPECT_FALSE(ListenerEnabled());
    Press(KeyCode::Escape);
    EXPECT_TRUE(heard.empty());
    KeyListener::OnKeyPressed() += handler;
    EXPECT_TRUE(ListenerEnabled());
    Press(KeyCode::Escape);
    EXPECT_EQ(heard, (std::vector<std::string>{"h:27"}));

    KeyListener::RemoveKey(KeyCode::Escape);
    // Space, listed at the top of the test, is still there, so one key of two is enough to keep
    // the listener running.
    EXPECT_TRUE(ListenerEnabled());
    KeyListener::RemoveKey(KeyCode::Space);
    EXPECT_FALSE(ListenerEnabled());
    KeyListener::AddKey(KeyCode::Escape);
    EXPECT_TRUE(ListenerEnabled());
}

// Escape is already listed by default, and the handler is passed twice; a duplicate in either list
// would make the one press be heard more than once.
TEST_F(KeyListenerTest, AKeyAndAHandlerAreListedOnce) {
    const KeyListener::KeyHandler handler = Recorder("h");
    KeyListener::AddKey(KeyCode::Escape, handler);
    KeyListener::AddKey(KeyCode::Escape, handler);
    KeyListener::AddKey(KeyCode::Escape);
    Press(KeyCode::Escape);
    EXPECT_EQ(heard, (std::vector<std::string>{"h:27"}));
}

// Both keys go down in one frame, and the first handler unlists each key as it is raised. The
// recorder, which comes second, must still hear Escape, and Space must not be skipped by the
// shrinking list. Afterwards no key is left, so the listener is disabled although it has handlers.
TEST_F(KeyListenerTest, AHandlerMayUnlistKeysWhileTheKeysAreRaised) {
    KeyListener::AddKey(KeyCode::Space);
    KeyListener::OnKeyPressed() += [](KeyCode key) { KeyListener::RemoveKey(key); };
    KeyListener::OnKeyPressed() += Recorder("h");
    ScriptedInput::PressKey(KeyCode::Escape);
    ScriptedInput::PressKey(KeyCode::Space);
    Runner().Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"h:27", "h:32"}));
    EXPECT_FALSE(ListenerEnabled());
}

}  // namespace
