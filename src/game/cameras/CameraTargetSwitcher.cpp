#include "game/cameras/CameraTargetSwitcher.h"

#include "engine/core/Transform.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"

namespace Game::Scripts::Cameras {
namespace {
Common::PlayerProgress::PlayerProgressSE* Progress() {
    auto* service = Common::GameContext::PlayerProgressService();
    return service ? service->Progress() : nullptr;
}
}  // namespace

void CameraTargetSwitcher::Awake() {
    if (auto* progress = Progress()) m_currentPointIndex = progress->GameSettings.CameraRaceView;
}

Engine::Transform* CameraTargetSwitcher::currentPoint() const { return GetPoint(m_currentPointIndex); }

Engine::Transform* CameraTargetSwitcher::GetPoint(int32_t index) const {
    if (index < 0 || index >= pointsLength()) return nullptr;
    return m_cameraPoints[static_cast<size_t>(index)].Get();
}

Engine::Transform* CameraTargetSwitcher::Move(int32_t amount) {
    const int32_t length = pointsLength();
    if (length == 0) return nullptr;
    while (amount < 0) amount += length;
    if (amount == 0) return currentPoint();
    m_currentPointIndex = (m_currentPointIndex + amount) % length;
    if (auto* progress = Progress()) progress->GameSettings.CameraRaceView = m_currentPointIndex;
    targetSwitched.Raise(this, m_currentPointIndex);
    return currentPoint();
}

}  // namespace Game::Scripts::Cameras
