#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/screenview/CanvasScreenView.h"

namespace Game::Scripts::ScreenViews {

// A canvas screen whose camera target copies, per axis and with offsets, the camera target of each new top
// screen while this screen is on screen.
class CopyTransformCanvasScreenView : public CanvasScreenView {
public:
    enum class Axis : int32_t { None = 0, X = 1, Y = 2, Z = 4, All = 7 };

    // Editor fields.
    Axis m_positionAxis = Axis::All;
    Axis m_rotationAxis = Axis::All;
    Engine::Vector3 m_positionOffset{};
    Engine::Quaternion m_rotationOffset = Engine::Quaternion::Identity();

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnViewChanged(ScreenView* previous, ScreenView* current);
};

}  // namespace Game::Scripts::ScreenViews
