/*
 * Translates an SDL event into pause and focus changes on the application, and returns what is
 * left for the window's owner to do. Application events are settled in the first switch; window
 * events fall through to the second.
 */
#include "engine/platform/WindowLifecycle.h"

#include "engine/core/Application.h"

namespace Engine {
namespace {

// Minimised and hidden may both arrive for one action; the second finds the state already set and
// is dropped.
void Pause(bool paused) {
    if (Application::IsPaused() != paused) Application::SetPaused(paused);
}

void Focus(bool focused) {
    if (Application::IsFocused() != focused) Application::SetFocused(focused);
}

}  // namespace

WindowSignal WindowLifecycle::Apply(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: return WindowSignal::Closed;
        case SDL_APP_WILLENTERBACKGROUND: Pause(true); return WindowSignal::None;
        case SDL_APP_DIDENTERFOREGROUND: Pause(false); return WindowSignal::None;
        case SDL_WINDOWEVENT: break;
        default: return WindowSignal::None;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: Focus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Focus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: Pause(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: Pause(false); break;
        // One resize can send both size events, so the owner may see Resized twice.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: return WindowSignal::Resized;
        case SDL_WINDOWEVENT_CLOSE: return WindowSignal::Closed;
        default: break;
    }
    return WindowSignal::None;
}

}  // namespace Engine
