/*
 * Guards tween handles so that a kill is passed on only while the tween is still active.
 */
#include "game/common/extensions/tweenextensions/TweenExtensions.h"

namespace Game::Scripts::ExtensionsSpace {

void TweenExtensions::KillIfValid(const Engine::Tween& tween, bool complete) {
    if (tween.IsActive()) tween.Kill(complete);
}

bool TweenExtensions::IsActiveTween(const Engine::Tween& tween) { return tween.IsActive(); }

}  // namespace Game::Scripts::ExtensionsSpace
