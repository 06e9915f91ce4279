/*
 * Answers a crash by opening the view's restart panel; without a view nothing happens.
 */
#include "game/levels/AfterDeathLocal.h"

#include "game/levels/ui/LevelView.h"

namespace Game::Scripts::Levels {

void AfterDeathLocal::AfterDeadLogic() {
    if (auto* view = m_view.Get()) view->ShowRestartPanel();
}

}  // namespace Game::Scripts::Levels
