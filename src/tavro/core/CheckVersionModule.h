#pragma once
#include <string>

#include "engine/events/Event.h"

namespace Tavro {

// The app-version check. No update is ever reported and nothing raises OnVersionChecked.
class CheckVersionModule {
public:
    static Engine::Event<std::string>& OnVersionChecked() {
        static Engine::Event<std::string> event;
        return event;
    }
    static bool IsAvailableUpdateApp() { return false; }
};

}  // namespace Tavro
