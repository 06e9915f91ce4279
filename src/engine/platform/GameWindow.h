#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/SDL2InputBackend.h"

struct SDL_Window;

namespace Engine {

struct WindowSize {
    int32_t width = 1280;
    int32_t height = 720;
    bool operator==(const WindowSize&) const = default;
};

// The game's desktop window: an SDL2 window with an OpenGL 3.3 core context (GLES 3.0 when core is refused),
// the GL backend installed into the render pipeline while it is open, input and lifecycle events fed to the
// engine, and the engine's screen kept at the drawable size.
class GameWindow {
public:
    struct Options {
        WindowSize size;
        bool vsync = true;
        std::string title = "Tavro Moto";
    };

    // "WIDTHxHEIGHT" with both sides in 1 .. 16384.
    static std::optional<WindowSize> ParseSize(std::string_view text);
    // SDL's video starts on a real display (its offscreen or dummy driver only when SDL_VIDEODRIVER names it);
    // leaves the video subsystem as it found it.
    static bool DisplayAvailable();

    GameWindow() = default;
    ~GameWindow();  // closes
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False with the reason in error when the window or its context cannot be made.
    bool Open(const Options& options, std::string& error);
    // Puts the null backend back while the context still lives (the GL objects go with the backend), then
    // destroys the context and the window.
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    // Hands every waiting event to the input backend and the lifecycle; false once the window was closed.
    // With wait, blocks up to that many milliseconds for the first event.
    bool PumpEvents(int32_t waitMilliseconds = 0);
    void Present();

    bool VsyncEnabled() const { return vsync_; }
    const std::string& GLVersion() const { return glVersion_; }
    const std::string& GLRenderer() const { return glRenderer_; }
    bool IsGLES() const { return gles_; }
    WindowSize DrawableSize() const;

private:
    void UpdateScreen();
    void ApplyVsync(bool on);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool ownsVideo_ = false;
    bool closeRequested_ = false;
    bool vsync_ = false;
    bool gles_ = false;
    std::string glVersion_;
    std::string glRenderer_;
    std::unique_ptr<SDL2InputBackend> input_;  // while open: its controllers and sensors go before SDL's subsystems
};

}  // namespace Engine
