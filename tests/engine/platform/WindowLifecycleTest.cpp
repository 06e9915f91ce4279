/*
 * Feeds hand-made SDL events to WindowLifecycle::Apply and checks both the signal it returns and
 * the pause and focus state it leaves in Application. A recorder behaviour writes each lifecycle
 * callback into the fixture's calls vector through g_calls. Application's state is static, so
 * SetUp, TearDown and each sequence bring it back to running and focused.
 */
#include "engine/platform/WindowLifecycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace {

using Engine::WindowLifecycle;
using Engine::WindowSignal;

// Leads the recorder, which is created by AddComponent and knows no fixture, to the running test's
// list. It must be set before a callback can arrive, since the recorder does not check for null.
std::vector<std::string>* g_calls = nullptr;

class LifecycleRecorder : public Engine::Behaviour {
public:
    void OnApplicationPause(bool paused) override { g_calls->push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { g_calls->push_back(focused ? "focus" : "blur"); }
};

SDL_Event WindowEvent(Uint8 what) {
    // Zeroed first, so that the fields a test does not set have a known value.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event AppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class WindowLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::ResetForTests();
        g_calls = &calls;
        Engine::GameObject::Create("Recorder")->AddComponent<LifecycleRecorder>();
    }
    // g_calls is cleared last: restoring the two states may still call a recorder, which writes
    // through the pointer.
    void TearDown() override {
        Engine::Application::ResetForTests();
        Engine::Application::SetPaused(false);
        Engine::Application::SetFocused(true);
        g_calls = nullptr;
    }

    std::vector<std::string> calls;
};

// The events to apply in order, then the callbacks and the final state expected from them.
struct SequenceCase {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<std::string> calls;
    bool paused;
    bool focused;
};

TEST_F(WindowLifecycleTest, EventsReachBehavioursOnlyAsChanges) {
    // Callbacks follow changes of state, not events: minimised, hidden, shown and restored are
    // four events but give one pause and one resume. A restore without an earlier pause gives
    // nothing.
    const SequenceCase cases[] = {
        {"focus lost then gained",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"blur", "focus"}, false, true},
        {"minimised then restored",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         {"pause", "resume"}, false, true},
        {"hidden stays paused", {WindowEvent(SDL_WINDOWEVENT_HIDDEN)}, {"pause"}, true, true},
        {"minimised and hidden pause once",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_HIDDEN),
          WindowEvent(SDL_WINDOWEVENT_SHOWN), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         {"pause", "resume"}, false, true},
        {"restored from maximised does not resume", {WindowEvent(SDL_WINDOWEVENT_RESTORED)}, {}, false, true},
        {"background then foreground",
         {AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)},
         {"pause", "resume"}, false, true},
        {"focus lost twice", {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
         {"blur"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Application::SetPaused(false);
        Engine::Application::SetFocused(true);
        // Comes after the two setters, because resetting a case that ended paused or unfocused
        // produces callbacks of its own. After "hidden stays paused" that would be a stray
        // "resume".
        calls.clear();
        // Pause and focus events are dealt with inside Apply, so the caller gets no signal for
        // them.
        for (const auto& e : c.events) EXPECT_EQ(WindowLifecycle::Apply(e), WindowSignal::None);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(Engine::Application::IsPaused(), c.paused);
        EXPECT_EQ(Engine::Application::IsFocused(), c.focused);
    }
}

TEST_F(WindowLifecycleTest, CloseAndSizeEventsAreSignalledWithoutLifecycleCalls) {
    // Closing has three sources and resizing two, each mapped to a single signal. Exposed and key
    // events stand for those that mean nothing here.
    const std::pair<SDL_Event, WindowSignal> cases[] = {
        {AppEvent(SDL_QUIT), WindowSignal::Closed},
        {AppEvent(SDL_APP_TERMINATING), WindowSignal::Closed},
        {WindowEvent(SDL_WINDOWEVENT_CLOSE), WindowSignal::Closed},
        {WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), WindowSignal::Resized},
        {WindowEvent(SDL_WINDOWEVENT_RESIZED), WindowSignal::Resized},
        {WindowEvent(SDL_WINDOWEVENT_EXPOSED), WindowSignal::None},
        {AppEvent(SDL_KEYDOWN), WindowSignal::None},
    };
    for (const auto& [event, signal] : cases) {
        SCOPED_TRACE(event.type);
        EXPECT_EQ(WindowLifecycle::Apply(event), signal);
    }
    // None of these events may pause or blur the application, not even the closing ones.
    EXPECT_TRUE(calls.empty());
}

}  // namespace
