#pragma once
#include "engine/events/Action.h"

namespace Tavro::Services {

// Asking the player to rate the app: the app's store page opens in the system browser. Main thread only.
class InAppReview {
public:
    // OpenBrowser, then the callback at once when given.
    static void Launch(Engine::Action<> callback);
    // Opens the app's tracked store link when it is longer than 1 character; in the editor it only logs it.
    static void OpenBrowser();
};

}  // namespace Tavro::Services
