#pragma once
#include <optional>
#include <vector>

#include "engine/tween/Tween.h"

namespace Tavro::Initialize {

// Start-up settings of the tween engine and its part in the game's pause: a pause stops the running
// tweens, and the resume plays again only those, so that tweens paused by other code stay paused.
// Main thread only.
class TweenSettingsInit {
public:
    // Start-up method: recycling off; in the editor the default safe mode and verbose logging, elsewhere
    // safe mode and errors only. Then follows the pause manager.
    static void InitDefault();
    static void OnPause(bool paused);

    // The tweens the last pause stopped, or none.
    static const std::optional<std::vector<Engine::Tween>>& PausedTweens() { return pausedTweens; }

    // Test hook: forgets the stopped tweens.
    static void ResetForTests() { pausedTweens.reset(); }

private:
    static inline std::optional<std::vector<Engine::Tween>> pausedTweens;
};

}  // namespace Tavro::Initialize
