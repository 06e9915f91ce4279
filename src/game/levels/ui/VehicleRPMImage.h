#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector2.h"

namespace Engine {
class Image;
}
namespace Game::Scripts::Vehicles {
class IVehicle;
}

namespace Game::Scripts::Levels {

// A bar whose width and colour follow the bound vehicle's engine speed between a low bound and the redline.
class VehicleRPMImage : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Ref<Engine::Image> m_image;
    Engine::Vector2 m_sizeRange{0.0f, 300.0f};  // width at the low and at the high bound
    Engine::Vector2 m_rpmRange{0.0f, 15000.0f};
    Engine::Gradient m_gradient;

    // For a vehicle with a config the high bound becomes its redline.
    void SetVehicle(Vehicles::IVehicle* vehicle);
    void SetRPMRange(float low, float high) { m_rpmRange = Engine::Vector2(low, high); }
    void SetSize(float width);

    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Vehicles::IVehicle> m_vehicle;
};

}  // namespace Game::Scripts::Levels
