#include "game/cameras/CameraTargetSwitcher.h"

#include "engine/core/Transform.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressSE.h"

namespace Game::Scripts::Cameras {
namespace {
// n mod length in [0, length); length > 0.
int32_t Wrap(int32_t n, int32_t length) {
    const int32_t r = n % length;
    return r < 0 ? r + length : r;
}

using Common::GameContext;
}  // namespace

void CameraTargetSwitcher::Awake() {
    // A view saved with another bike may lie outside this one's points; the saved value stays until a move.
    const auto* progress = GameContext::Progress();
    const int32_t saved = progress ? progress->GameSettings.CameraRaceView : 0;
    m_currentPointIndex = pointsLength() > 0 ? Wrap(saved, pointsLength()) : 0;
}

Engine::Transform* CameraTargetSwitcher::currentPoint() const { return GetPoint(m_currentPointIndex); }

Engine::Transform* CameraTargetSwitcher::GetPoint(int32_t index) const {
    if (index < 0 || index >= pointsLength()) return nullptr;
    return m_cameraPoints[static_cast<size_t>(index)].Get();
}

Engine::Transform* CameraTargetSwitcher::Move(int32_t amount) {
    const int32_t length = pointsLength();
    if (length == 0) return nullptr;
    amount = Wrap(amount, length);  // a whole turn either way is no move
    if (amount == 0) return currentPoint();
    m_currentPointIndex = (m_currentPointIndex + amount) % length;
    if (auto* progress = GameContext::Progress()) progress->GameSettings.CameraRaceView = m_currentPointIndex;
    targetSwitched.Raise(this, m_currentPointIndex);
    return currentPoint();
}

}  // namespace Game::Scripts::Cameras
