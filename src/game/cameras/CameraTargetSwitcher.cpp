#include "game/cameras/CameraTargetSwitcher.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressSE.h"

namespace Game::Scripts::Cameras {
namespace {
using Common::GameContext;
using Engine::Mathf;
}  // namespace

void CameraTargetSwitcher::Awake() {
    // A view saved with another bike may lie outside this one's points; the saved value stays until a move.
    const auto* progress = GameContext::Progress();
    m_currentPointIndex = Mathf::Repeat(progress ? progress->GameSettings.CameraRaceView : 0, pointsLength());
}

Engine::Transform* CameraTargetSwitcher::currentPoint() const { return GetPoint(m_currentPointIndex); }

Engine::Transform* CameraTargetSwitcher::GetPoint(int32_t index) const {
    if (index < 0 || index >= pointsLength()) return nullptr;
    return m_cameraPoints[static_cast<size_t>(index)].Get();
}

Engine::Transform* CameraTargetSwitcher::Move(int32_t amount) {
    const int32_t length = pointsLength();
    if (length == 0) return nullptr;
    amount = Mathf::Repeat(amount, length);  // a whole turn either way is no move
    if (amount == 0) return currentPoint();
    m_currentPointIndex = (m_currentPointIndex + amount) % length;
    if (auto* progress = GameContext::Progress()) progress->GameSettings.CameraRaceView = m_currentPointIndex;
    targetSwitched.Raise(this, m_currentPointIndex);
    return currentPoint();
}

}  // namespace Game::Scripts::Cameras
