#pragma once
#include "engine/core/Ref.h"
#include "game/levels/AfterDeathBase.h"

namespace Game::Scripts::Levels {

class LevelView;

// The offline rule: the restart panel.
class AfterDeathLocal : public AfterDeathBase {
public:
    Engine::Ref<LevelView> m_view;  // set in the scene

    void AfterDeadLogic() override;
};

}  // namespace Game::Scripts::Levels
