#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "game/vehicles/VehicleLightType.h"

namespace Engine {
class GameObject;
class MeshRenderer;
}  // namespace Engine

namespace Content::Models {

class LampVisual;

enum class CarStyle { Hatchback, Sedan, SUV, Van, Truck };

// A traffic car's proportions, as its template builds its body. Metres; the origin on the road under the
// body's middle, +Z forward.
struct CarShape {
    CarStyle style = CarStyle::Sedan;
    Engine::Vector3 size;        // width, height, length of the body
    float clearance = 0.0f;      // between the road and the body's underside
    float cabinHeight = 0.0f;    // above the body's top; 0 for a box body
    float cabinLength = 0.0f;
    float cabinZ = 0.0f;         // the cabin's middle
    float wheelRadius = 0.0f;
    float wheelBase = 0.0f;
    float wheelInset = 0.0f;     // from the body's side to the wheel's middle
};

// What the model put on a car: the body renderer (one draw: paint, glass, trim, wheels, dark lamp housings) and
// the lamps' switch.
struct CarModelParts {
    Engine::MeshRenderer* body = nullptr;
    LampVisual* lamps = nullptr;
};

// Puts kind's model under car as "Model": the body in the next of the kind's paints (every instance of a kind
// takes the next, in turn), and per light type a glowing lamp mesh at that type's lights, shown while they are
// on. Meshes are built once per kind (from the first car's shape and lights) and shared.
CarModelParts AttachCarModel(Engine::GameObject* car, const std::string& kind, const CarShape& shape,
                             const std::vector<Game::Scripts::Vehicles::VehicleLight>& lights);

// How many paints a style has.
int32_t CarPaintCount(CarStyle style);

}  // namespace Content::Models
