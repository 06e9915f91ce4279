#pragma once
#include <SDL.h>

namespace Engine {

// What a window event asks of the window itself, once the lifecycle part is done.
enum class WindowSignal {
    None,
    Resized,  // the drawable size may have changed
    Closed,   // the run ends
};

// Maps window and application events to the phone lifecycle: focus to Application::SetFocused, minimised,
// hidden or sent to the background to Application::SetPaused. Only changes reach the behaviours, as a phone
// reports them: restoring a window that was never minimised does not resume.
class WindowLifecycle {
public:
    static WindowSignal Apply(const SDL_Event& event);
};

}  // namespace Engine
