/*
 * Maps the bound vehicle's rpm in each late update to a 0 to 1 share of the rpm range, which sets
 * both the bar's width and its gradient colour.
 */
#include "game/levels/ui/VehicleRPMImage.h"

#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/vehicles/IVehicle.h"
#include "game/vehicles/VehicleConfigBase.h"

namespace Game::Scripts::Levels {

void VehicleRPMImage::SetVehicle(Vehicles::IVehicle* vehicle) {
    m_vehicle = vehicle;
    if (vehicle && vehicle->config()) m_rpmRange.y = vehicle->config()->redlineRPM();
}

void VehicleRPMImage::SetSize(float width) {
    if (!m_image) return;
    m_image->rectTransform()->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, width);
}

void VehicleRPMImage::Awake() { SetSize(0.0f); }

void VehicleRPMImage::LateUpdate() {
    Vehicles::IVehicle* vehicle = m_vehicle.Get();
    if (!vehicle) return;
    float low = m_rpmRange.x;
    float high = m_rpmRange.y;
    // With the default ranges 7500 rpm gives 0.5 and a width of 150; equal bounds give 0 instead
    // of a division by zero.
    float t = high == low ? 0.0f : Engine::Mathf::Clamp((vehicle->rpm() - low) / (high - low), 0.0f, 1.0f);
    SetSize(m_sizeRange.x + t * (m_sizeRange.y - m_sizeRange.x));
    if (m_image) m_image->SetColor(m_gradient.Evaluate(t));
}

}  // namespace Game::Scripts::Levels
