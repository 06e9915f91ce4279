#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Platform.h"
#include "window/GameWindowFixture.h"

namespace {

class WindowEventsTest : public WindowTests::GameWindowTest {
protected:
    // The engine alone in the window: no start-up methods, no scene.
    void StartEmpty() {
        Engine::WindowRunner::Options options;
        options.timing = Engine::WindowRunner::Timing::Fixed;
        options.boot.runStartup = options.boot.loadFirstScene = options.boot.loadPrefs = false;
        windowRunner = std::make_unique<Engine::WindowRunner>(window, options);
        windowRunner->Boot();
        windowRunner->Step();
    }
    static void Push(Uint32 type, Uint8 windowEvent = 0, Sint32 data1 = 0, Sint32 data2 = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        e.window.data1 = data1;
        e.window.data2 = data2;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

// Events queued on the window reach the engine on the next step: focus as the phone's focus, a close as the
// end of the run.
TEST_F(WindowEventsTest, QueuedWindowEventsReachTheLifecycle) {
    StartEmpty();
    ASSERT_TRUE(Engine::Application::IsFocused());
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    windowRunner->Step();
    EXPECT_FALSE(Engine::Application::IsFocused());
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    windowRunner->Step();
    EXPECT_TRUE(Engine::Application::IsFocused());

    const int before = windowRunner->FramesRun();
    Push(SDL_QUIT);
    windowRunner->Step();
    EXPECT_TRUE(windowRunner->Quitted());
    EXPECT_TRUE(Engine::Application::IsQuitting());
    EXPECT_EQ(windowRunner->FramesRun(), before) << "a frame ran after the close";
    Engine::Application::SetFocused(true);
}

// The engine's screen is the window's drawable, in pixels, and follows it when it changes size.
TEST_F(WindowEventsTest, TheScreenFollowsTheDrawableSize) {
    StartEmpty();
    EXPECT_EQ(Engine::Platform::ScreenWidth(), kWidth);
    EXPECT_EQ(Engine::Platform::ScreenHeight(), kHeight);
    const auto safe = Engine::Platform::SafeArea();
    EXPECT_EQ(safe.width, static_cast<float>(kWidth));
    EXPECT_EQ(safe.height, static_cast<float>(kHeight));
    EXPECT_EQ(window.DrawableSize(), (Engine::WindowSize{kWidth, kHeight}));

    SDL_Window* handle = SDL_GL_GetCurrentWindow();
    ASSERT_NE(handle, nullptr);
    SDL_SetWindowSize(handle, 800, 600);
    EXPECT_TRUE(windowRunner->RunUntil([] { return Engine::Platform::ScreenWidth() == 800; }, 600))
        << "the screen stayed " << Engine::Platform::ScreenWidth() << "x" << Engine::Platform::ScreenHeight();
    EXPECT_EQ(Engine::Platform::ScreenHeight(), 600);
    EXPECT_EQ(Engine::Platform::SafeArea().width, 800.0f);
}

}  // namespace
