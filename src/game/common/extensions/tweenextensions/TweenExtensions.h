#pragma once
#include "engine/tween/Tween.h"

namespace Game::Scripts::ExtensionsSpace {

class TweenExtensions {
public:
    // Kills the tween when it is still active; with complete it first jumps to its end value and runs its
    // completion. An ended or empty handle is left alone.
    static void KillIfValid(const Engine::Tween& tween, bool complete = false);
    static bool IsActiveTween(const Engine::Tween& tween);
};

}  // namespace Game::Scripts::ExtensionsSpace
