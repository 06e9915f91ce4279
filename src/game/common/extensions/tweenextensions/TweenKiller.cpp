/*
 * Walks the cached handles on destruction and kills those still active, without completing them.
 */
#include "game/common/extensions/tweenextensions/TweenKiller.h"

namespace Game::Scripts::ExtensionsSpace {

void TweenKiller::OnDestroy() {
    for (const auto& tween : _tweens)
        if (tween.IsActive()) tween.Kill(false);
}

}  // namespace Game::Scripts::ExtensionsSpace
