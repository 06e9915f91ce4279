/*
 * Opens an SDL window with an OpenGL context and ties it to the engine's input, screen settings
 * and renderer. Opening starts SDL's video if it is not running, tries desktop OpenGL before GLES,
 * publishes the screen's values and installs the render backend. From then on the caller pumps
 * events, which go to the input first and to the window's lifecycle after, and presents finished
 * frames. Closing takes the backend down before its context, then the window, then the video it
 * started.
 */
#include "engine/platform/GameWindow.h"

#include <epoxy/gl.h>

#include <SDL.h>

#include <charconv>
#include <memory>

#include "engine/core/Assert.h"
#include "engine/core/Platform.h"
#include "engine/io/Log.h"
#include "engine/math/Rect.h"
#include "engine/platform/WindowLifecycle.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/gl/GLRenderBackend.h"

namespace Engine {
namespace {

constexpr int32_t kMaxSide = 16384;

// glGetString returns null on failure, and a std::string must not be built from null.
std::string GLString(GLenum name) {
    const auto* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// SDL applies these attributes to windows and contexts made afterwards, so this has to run before
// each attempt to create a window.
void RequestContext(bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// On Linux, only an X or Wayland display counts; naming the one there is keeps SDL from probing the other
// (the Wayland probe complains on stderr without a runtime folder).
bool PickVideoDriver() {
#if defined(__linux__) && !defined(__ANDROID__)
    // A driver named by the user is left for SDL to judge.
    if (SDL_getenv("SDL_VIDEODRIVER")) return true;
    const bool x11 = SDL_getenv("DISPLAY") != nullptr, wayland = SDL_getenv("WAYLAND_DISPLAY") != nullptr;
    // With neither display present SDL is not started at all, and the caller sees a plain failure.
    if (!x11 && !wayland) return false;
    if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    return true;
}

// Starting and quitting use the same mask because SDL counts the starts of each subsystem.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR | SDL_INIT_EVENTS;

bool StartVideo() { return PickVideoDriver() && SDL_InitSubSystem(kSubsystems) == 0; }

}  // namespace

// Accepts exactly two whole numbers round an x: "1280x720" gives 1280 and 720, while "1280x" and
// "1280x720x2" give nothing.
std::optional<WindowSize> GameWindow::ParseSize(std::string_view text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    auto side = [](std::string_view part) -> std::optional<int32_t> {
        int32_t value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character it cannot use, so the end must be compared to
        // refuse text such as "720p"; a number too large for int32_t comes back as an error code.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
        if (value < 1 || value > kMaxSide) return std::nullopt;
        return value;
    };
    auto w = side(text.substr(0, x)), h = side(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return WindowSize{*w, *h};
}

bool GameWindow::DisplayAvailable() {
    // When video is not running it is started just for this test and stopped again; video that is
    // already up stays untouched.
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && !StartVideo()) return false;
    // SDL falls back to its offscreen driver when there is no display; only an explicit choice counts.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool virtualDriver = driver == "offscreen" || driver == "dummy";
    const bool available = SDL_GetNumVideoDisplays() > 0 && (!virtualDriver || SDL_getenv("SDL_VIDEODRIVER"));
    if (!wasUp) SDL_QuitSubSystem(kSubsystems);
    return available;
}

GameWindow::~GameWindow() { Close(); }

bool GameWindow::Open(const Options& options, std::string& error) {
    ENGINE_ASSERT(!window_, "GameWindow::Open on an open window");
    if (window_) Close();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (!StartVideo()) {
            error = std::string("SDL video: ") + (*SDL_GetError() ? SDL_GetError() : "no display");
            return false;
        }
        // Set only when video was started here, so that Close leaves alone a video subsystem
        // someone else started.
        ownsVideo_ = true;
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    // The window is made anew for each profile, since its pixel format is settled when it is
    // created.
    for (bool gles : {false, true}) {
        RequestContext(gles);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.size.width, options.size.height, flags);
        // Only a failed context leads on to the GLES attempt; a window that cannot be created ends
        // the search.
        if (!window_) break;
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gles_ = gles;
            break;
        }
        Log::Warning(std::string("GameWindow: no ") + (gles ? "GLES 3.0" : "OpenGL 3.3 core") +
                     " context: " + SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_ || !context_) {
        // The message is taken before Close, whose own SDL calls could replace SDL's last error.
        error = std::string("no OpenGL 3.3 core or GLES 3.0 window: ") + SDL_GetError();
        Close();
        return false;
    }
    // The version strings and the swap interval below belong to the current context, so this comes
    // first.
    SDL_GL_MakeCurrent(window_, context_);
    glVersion_ = GLString(GL_VERSION);
    glRenderer_ = GLString(GL_RENDERER);
    ApplyVsync(options.vsync);
    closeRequested_ = false;
    UpdateScreen();
    input_ = std::make_unique<SDL2InputBackend>();
    input_->OpenSensors();
    RenderPipeline::SetBackend(std::make_unique<GLRenderBackend>());
    return true;
}

// Also cleans up after a failed Open and runs from the destructor. Each step checks what exists
// and resets it, so a second call finds nothing left to do.
void GameWindow::Close() {
    input_.reset();
    if (context_) {
        // Dropping the backend may release GL objects, which needs their context alive and
        // current.
        SDL_GL_MakeCurrent(window_, context_);
        RenderPipeline::SetBackend(nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(kSubsystems);
    ownsVideo_ = false;
}

void GameWindow::ApplyVsync(bool on) {
    // vsync_ records what the driver granted, not what was asked: it stays false when both
    // intervals below are refused.
    vsync_ = false;
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    // Adaptive vsync first: a late frame tears instead of waiting a whole refresh.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

// The size in pixels, which can exceed the window's size on a high-density display; 0 by 0 without
// a window.
WindowSize GameWindow::DrawableSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void GameWindow::UpdateScreen() {
    const WindowSize size = DrawableSize();
    if (size.width <= 0 || size.height <= 0) return;  // minimised: keep the last size
    Platform::SetScreenSize(size.width, size.height);
    Platform::SetSafeArea(Rect(0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)));
    // A square window counts as landscape.
    Platform::SetOrientation(size.width >= size.height ? ScreenOrientation::LandscapeLeft
                                                       : ScreenOrientation::Portrait);
    const int display = SDL_GetWindowDisplayIndex(window_);
    // Density and refresh rate are passed on only when SDL reports a positive value; otherwise the
    // earlier settings stand.
    float dpi = 0.0f;
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
        Platform::SetScreenDpi(dpi);
    SDL_DisplayMode mode;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        Platform::SetScreenRefreshRate({static_cast<uint32_t>(mode.refresh_rate), 1});
}

bool GameWindow::PumpEvents(int32_t waitMilliseconds) {
    SDL_Event event;
    // Only the first fetch may wait. With 10, the call blocks for up to 10 ms until an event
    // arrives, then drains the queue by polling; with 0 or less it never blocks.
    bool first = true;
    while ((first && waitMilliseconds > 0) ? SDL_WaitEventTimeout(&event, waitMilliseconds) == 1
                                         : SDL_PollEvent(&event) == 1) {
        first = false;
        // An event the input has used is not shown to the window's lifecycle.
        if (input_ && input_->HandleEvent(event)) continue;
        switch (WindowLifecycle::Apply(event)) {
            case WindowSignal::Resized: UpdateScreen(); break;
            // The request is remembered, so later pumps keep returning false until the window is
            // opened again.
            case WindowSignal::Closed: closeRequested_ = true; break;
            case WindowSignal::None: break;
        }
    }
    if (input_) input_->TiltFromAxes();
    return !closeRequested_;
}

void GameWindow::Present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace Engine
