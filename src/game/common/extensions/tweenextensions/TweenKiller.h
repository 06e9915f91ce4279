#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace Game::Scripts::ExtensionsSpace {

// Kills, without completing, the cached tweens still active when its object is destroyed.
class TweenKiller : public Engine::Behaviour {
public:
    // Duplicates are kept; nothing is ever removed.
    void Cache(const Engine::Tween& tween) { _tweens.push_back(tween); }

    void OnDestroy() override;

private:
    std::vector<Engine::Tween> _tweens;
};

}  // namespace Game::Scripts::ExtensionsSpace
