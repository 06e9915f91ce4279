#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"

namespace Engine {
class Transform;
}

namespace Game::Scripts::Cameras {

// The bike's camera points; the chosen one is saved as the progress document's CameraRaceView.
class CameraTargetSwitcher : public Engine::Behaviour {
public:
    // Editor field.
    std::vector<Engine::Ref<Engine::Transform>> m_cameraPoints;

    Engine::Event<CameraTargetSwitcher*, int32_t> targetSwitched;

    int32_t pointsLength() const { return static_cast<int32_t>(m_cameraPoints.size()); }
    int32_t currentPointIndex() const { return m_currentPointIndex; }
    Engine::Transform* currentPoint() const;
    // Null for an index outside the array.
    Engine::Transform* GetPoint(int32_t index) const;
    // Steps the current point by amount (either way, wrapping); null without points.
    Engine::Transform* Move(int32_t amount);

    void Awake() override;

private:
    int32_t m_currentPointIndex = 0;
};

}  // namespace Game::Scripts::Cameras
