#pragma once
#include <memory>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Content::Models {

// One motorcycle's look, built once per bike and shared by every instance. Body: submesh 0 lit (paint, frame,
// engine, seat), submesh 1 the head and tail lamps. The fork and fender turn with the steering; each wheel is
// centred on its axle; the rider sits on the seat with hands on the grips and feet on the pegs.
struct BikeModel {
    std::shared_ptr<Engine::Mesh> body;
    std::shared_ptr<Engine::Mesh> fork;   // around the front axle
    std::shared_ptr<Engine::Mesh> frontWheel;
    std::shared_ptr<Engine::Mesh> rearWheel;
    std::shared_ptr<Engine::Mesh> rider;
    std::shared_ptr<Engine::Mesh> shadow;
};

// The named bike's model ("Bike_1" ... "Bike_5"); any other name gets the first bike's.
const BikeModel& GetBikeModel(std::string_view bikeName);
std::vector<std::shared_ptr<Engine::Material>> BikeBodyMaterials();
std::shared_ptr<Engine::Material> BikeShadowMaterial();

// Where a motorcycle template carries its look: the leaning body node, the axle nodes under it (the front one
// steers), the nodes the wheels spin and the height of the axle nodes above the wheels' centres.
struct BikeMounts {
    Engine::Transform* graphics = nullptr;
    Engine::Transform* frontAxle = nullptr;
    Engine::Transform* rearAxle = nullptr;
    Engine::Transform* frontSpin = nullptr;
    Engine::Transform* rearSpin = nullptr;
    float axleLift = 0.0f;  // m
};

// Puts the model on those nodes: "Model" (body) and "Rider" (unless without) under graphics, "Fork" and "Wheel"
// under each axle; the wheels copy their spin nodes' rotation.
void AttachBikeModel(std::string_view bikeName, const BikeMounts& mounts, bool withRider = true);

// The bike alone, without its rider, standing on the ground at the origin, facing +Z: for show, with no physics.
Engine::GameObject* BuildBikeShowModel(std::string_view bikeName);

}  // namespace Content::Models
