/*
 * Builds car, van and truck meshes from a CarShape and gives each instance a paint and a set of
 * lamps. On the first request for a kind, AttachCarModel bakes one body per paint, with wheels and
 * unlit lamp housings included, and one lit mesh per light type; later cars of that kind reuse
 * them. It then hangs the next paint's body under a new node and hands LampVisual a disabled
 * renderer per lamp type together with this car's lights. The light nodes must be in place before
 * the first call, since the lamps are modelled at their positions.
 */
#include "content/models/CarModels.h"

#include <cmath>
#include <map>

#include "content/models/LampVisual.h"
#include "content/models/MeshBuilder.h"
#include "content/models/ModelParts.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace Content::Models {
namespace {

using Engine::Color;
using Engine::Vector3;
using Game::Scripts::Vehicles::VehicleLight;
using Game::Scripts::Vehicles::VehicleLightType;

const Color kTrim(0.12f, 0.12f, 0.13f), kTyre(0.06f, 0.06f, 0.06f), kHub(0.7f, 0.71f, 0.73f),
    kGlass(0.16f, 0.2f, 0.26f), kCargo(0.88f, 0.88f, 0.86f);

// A style without an entry makes at() throw, so a new CarStyle needs its paints here. The number
// of colours decides how many body meshes a kind gets.
const std::vector<Color>& Paints(CarStyle style) {
    static const std::map<CarStyle, std::vector<Color>> paints = {
        {CarStyle::Hatchback, {{0.78f, 0.12f, 0.1f}, {0.92f, 0.92f, 0.9f}, {0.35f, 0.6f, 0.85f}, {0.95f, 0.8f, 0.15f}}},
        {CarStyle::Sedan, {{0.7f, 0.72f, 0.75f}, {0.08f, 0.08f, 0.09f}, {0.12f, 0.18f, 0.4f}, {0.45f, 0.08f, 0.1f}}},
        {CarStyle::SUV, {{0.9f, 0.9f, 0.9f}, {0.15f, 0.3f, 0.18f}, {0.4f, 0.42f, 0.45f}, {0.1f, 0.1f, 0.11f}}},
        {CarStyle::Van, {{0.95f, 0.95f, 0.95f}, {0.75f, 0.77f, 0.8f}, {0.2f, 0.35f, 0.65f}}},
        {CarStyle::Truck, {{0.75f, 0.1f, 0.08f}, {0.15f, 0.3f, 0.6f}, {0.92f, 0.92f, 0.9f}}},
    };
    return paints.at(style);
}

struct LampLook {
    float inward;  // m toward the car's middle from the light's node
    Vector3 size;  // m
    Color lit, housing;
};

// A positive inward moves the lamp toward the middle, a negative one outward. With nodes at the
// same x, the far beam's box spans 0.17 to 0.31 m inward, just beside the close beam's half width
// of 0.15 m; brake and tail lamps pair up the same way.
LampLook LookOf(VehicleLightType type) {
    const Color clear(0.5f, 0.52f, 0.55f), red(0.28f, 0.04f, 0.04f), amber(0.42f, 0.28f, 0.06f);
    switch (type) {
        case VehicleLightType::FrontClose: return {0.0f, {0.3f, 0.14f, 0.03f}, {1.0f, 0.97f, 0.85f}, clear};
        case VehicleLightType::FrontFar: return {0.24f, {0.14f, 0.12f, 0.03f}, {0.92f, 0.96f, 1.0f}, clear};
        case VehicleLightType::BackTail: return {0.0f, {0.3f, 0.12f, 0.03f}, {0.75f, 0.03f, 0.03f}, red};
        case VehicleLightType::Brake: return {0.24f, {0.14f, 0.12f, 0.03f}, {1.0f, 0.12f, 0.08f}, red};
        case VehicleLightType::LeftTurn:
        case VehicleLightType::RightTurn: return {-0.155f, {0.07f, 0.1f, 0.03f}, {1.0f, 0.6f, 0.05f}, amber};
        default: return {0.0f, {0.1f, 0.1f, 0.03f}, {1.0f, 1.0f, 1.0f}, clear};
    }
}

const char* LampName(VehicleLightType type) {
    switch (type) {
        case VehicleLightType::FrontClose: return "Lamp_FrontClose";
        case VehicleLightType::FrontFar: return "Lamp_FrontFar";
        case VehicleLightType::BackTail: return "Lamp_BackTail";
        case VehicleLightType::Brake: return "Lamp_Brake";
        case VehicleLightType::LeftTurn: return "Lamp_LeftTurn";
        case VehicleLightType::RightTurn: return "Lamp_RightTurn";
        default: return "Lamp";
    }
}

// A lamp at a light's node, standing proud of the body's end; the housing is the same shape a little larger and
// flatter, so the lit lamp covers it.
void Lamp(MeshBuilder& b, VehicleLightType type, const Vector3& node, bool lit) {
    const LampLook look = LookOf(type);
    // The signs tell which side and end the node is on, and 0 counts as positive. A far beam at x
    // = -0.6 moves to -0.6 + 0.24 = -0.36.
    const float side = node.x < 0.0f ? -1.0f : 1.0f, end = node.z < 0.0f ? -1.0f : 1.0f;
    // The housing is 1 cm larger at each edge. Its face ends 1.6 cm beyond the node and the lit
    // lamp's 2.7 cm beyond it, so the lit one lies in front.
    const Vector3 size = lit ? look.size : Vector3(look.size.x + 0.02f, look.size.y + 0.02f, 0.02f);
    const Vector3 center(node.x - side * look.inward, node.y, node.z + end * (lit ? 0.012f : 0.006f));
    b.Box({center}, size, lit ? look.lit : look.housing);
}

// These wheels become part of the body mesh, so they neither roll nor steer on their own.
void Wheel(MeshBuilder& b, const Vector3& center, float radius) {
    b.Cylinder({center}, radius, 0.22f, kTyre, 14);
    b.Cylinder({center}, 0.58f * radius, 0.23f, kHub, 10);
}

// A sloping panel from one edge line to another (both across the car at x = +-width/2), with the paint's side
// triangles under it down to the lower edge's height.
void Slope(MeshBuilder& b, const Vector3& high, const Vector3& low, float width, const Color& panel, const Color& paint) {
    const Vector3 along = low - high;
    // Turns the box's Z along the slope, so its length is the distance between the two edges. The
    // edges must not coincide, or there is no direction to look along.
    const Engine::Quaternion turn = Engine::Quaternion::LookRotation(along, Vector3::Up());
    b.Box({0.5f * (high + low), turn}, {width, 0.04f, along.Magnitude()}, panel);
    for (float side : {-0.5f * width, 0.5f * width}) {
        const Vector3 a(side, high.y, high.z), c(side, low.y, low.z), corner(side, low.y, high.z);
        b.Triangle(a, c, corner, paint);  // both windings: seen from either side
        b.Triangle(a, corner, c, paint);
    }
}

void Cabin(MeshBuilder& b, const CarShape& s, const Color& paint) {
    const float top = s.clearance + s.size.y, w = s.size.x - 0.2f, h = s.cabinHeight, l = s.cabinLength;
    b.Box({{0.0f, top + 0.5f * h, s.cabinZ}}, {w, h, l}, paint);
    // Side windows, windscreen and rear window stand a centimetre proud of the cabin.
    b.Box({{0.0f, top + 0.45f * h, s.cabinZ}}, {w + 0.02f, 0.65f * h, l - 0.36f}, kGlass);
    // Crosses the side window box: that one stops 18 cm short of each end of the cabin and this
    // one 11 cm short of each side, which leaves painted pillars at the corners.
    b.Box({{0.0f, top + 0.45f * h, s.cabinZ}}, {w - 0.22f, 0.65f * h, l + 0.02f}, kGlass);
    const float front = s.cabinZ + 0.5f * l, rear = s.cabinZ - 0.5f * l;
    Slope(b, {0.0f, top + 0.96f * h, front}, {0.0f, top, front + 0.45f * h + 0.2f}, w, kGlass, paint);  // windscreen
    // The hatchback's rear window runs to 8 cm before the body's end wherever the cabin sits; the
    // sedan's ends 35 cm behind the cabin, and the rest of the body stays flat as a boot.
    if (s.style == CarStyle::Hatchback)
        Slope(b, {0.0f, top + 0.96f * h, rear}, {0.0f, top + 0.05f, -0.5f * s.size.z + 0.08f}, w, kGlass, paint);
    if (s.style == CarStyle::Sedan)
        Slope(b, {0.0f, top + 0.96f * h, rear}, {0.0f, top, rear - 0.35f}, w, kGlass, paint);
    if (s.style == CarStyle::SUV)
        for (float x : {-1.0f, 1.0f}) b.Box({{x * 0.4f * w, top + h + 0.03f, s.cabinZ}}, {0.05f, 0.05f, l - 0.1f}, kTrim);
}

// The truck: a cab in front, a cargo box behind it on a dark chassis, a second rear axle.
void TruckBody(MeshBuilder& b, const CarShape& s, const Color& paint) {
    const float c = s.clearance, w = s.size.x, h = s.size.y, l = s.size.z;
    constexpr float kCab = 2.3f;  // m
    b.Box({{0.0f, c + 0.2f, 0.0f}}, {w - 0.3f, 0.4f, l - 0.2f}, kTrim);
    const float cabHeight = 0.85f * h;
    b.Box({{0.0f, c + 0.5f * cabHeight, 0.5f * l - 0.5f * kCab}}, {w, cabHeight, kCab}, paint);
    b.Box({{0.0f, c + cabHeight - 0.55f, 0.5f * l - 0.5f * kCab}}, {w + 0.02f, 0.75f, kCab - 0.9f}, kGlass);
    b.Box({{0.0f, c + cabHeight - 0.55f, 0.5f * l - 0.5f * kCab + 0.01f}}, {w - 0.3f, 0.75f, kCab}, kGlass);
    // Leaves a 20 cm gap behind the cab: with l = 8 the cargo box is 5.5 m long and spans z = -4
    // to 1.5, while the cab starts at 1.7.
    const float cargo = l - kCab - 0.2f;
    b.Box({{0.0f, c + 0.4f + 0.5f * (h - 0.4f), -0.5f * l + 0.5f * cargo}}, {w, h - 0.4f, cargo}, kCargo);
    b.Box({{0.0f, c + 0.5f * h, -0.5f * l + 0.5f * cargo}}, {w + 0.02f, 0.3f, cargo - 0.4f}, paint);  // side band
    const float x = 0.5f * w - s.wheelInset;
    // Adds only the extra axle, 1.3 m behind the regular rear one; BuildBody places the other four
    // wheels for every style.
    for (float side : {-1.0f, 1.0f}) Wheel(b, {side * x, s.wheelRadius, -0.5f * s.wheelBase - 1.3f}, s.wheelRadius);
}

// The box body of a car or van: bumpers, grille, the cabin on it, the van's windows.
void CarBody(MeshBuilder& b, const CarShape& s, const Color& paint) {
    const float c = s.clearance, w = s.size.x, h = s.size.y, l = s.size.z;
    b.Box({{0.0f, c + 0.5f * h, 0.0f}}, s.size, paint);
    b.Box({{0.0f, c + 0.5f * h, 0.0f}}, {w + 0.02f, 0.08f, l - 0.6f}, kTrim);  // rubbing strip
    if (s.cabinHeight > 0.0f) Cabin(b, s, paint);
    if (s.style == CarStyle::Van) {
        b.Box({{0.0f, c + h - 0.45f, 0.5f * l - 0.5f}}, {w + 0.02f, 0.5f, 0.9f}, kGlass);
        b.Box({{0.0f, c + h - 0.45f, 0.5f * l - 0.2f}}, {w - 0.24f, 0.6f, 0.42f}, kGlass);
    }
}

std::shared_ptr<Engine::Mesh> BuildBody(const std::string& kind, const CarShape& s, const Color& paint,
                                        const std::vector<VehicleLight>& lights, Engine::Transform* car, int32_t variant) {
    MeshBuilder b;
    if (s.style == CarStyle::Truck)
        TruckBody(b, s, paint);
    else
        CarBody(b, s, paint);
    const float c = s.clearance, w = s.size.x, l = s.size.z;
    for (float end : {-1.0f, 1.0f}) {
        b.Box({{0.0f, c + 0.12f, end * (0.5f * l + 0.04f)}}, {w + 0.04f, 0.2f, 0.1f}, kTrim);  // bumpers
        b.Box({{0.0f, 0.25f * c, end * 0.3f * l}}, {w - 0.3f, 0.5f * c, 0.4f * l}, kTrim);       // underbody
    }
    b.Box({{0.0f, c + 0.32f * s.size.y, 0.5f * l + 0.01f}}, {0.45f * w, 0.12f, 0.02f}, kTrim);  // grille
    const float x = 0.5f * w - s.wheelInset, z = 0.5f * s.wheelBase;
    for (float side : {-1.0f, 1.0f})
        for (float end : {-1.0f, 1.0f}) Wheel(b, {side * x, s.wheelRadius, end * z}, s.wheelRadius);
    // Housings are baked into each body, so the lamps keep their shape while the lit meshes are
    // off. Positions are taken from world to car space, so the result does not depend on where the
    // car stands. Lights whose node is gone are skipped.
    for (const VehicleLight& light : lights)
        if (auto* node = light.light.Get())
            Lamp(b, light.type, car->InverseTransformPoint(node->transform()->Position()), false);
    return b.Build(kind + "_Body_" + std::to_string(variant));
}

struct CarModel {
    std::vector<std::shared_ptr<Engine::Mesh>> bodies;  // one per paint
    std::map<VehicleLightType, std::shared_ptr<Engine::Mesh>> lamps;
    int32_t next = 0;  // the next instance's paint
};

CarModel BuildModel(const std::string& kind, const CarShape& shape, const std::vector<VehicleLight>& lights,
                    Engine::Transform* car) {
    CarModel model;
    const auto& paints = Paints(shape.style);
    for (size_t i = 0; i < paints.size(); ++i)
        model.bodies.push_back(BuildBody(kind, shape, paints[i], lights, car, static_cast<int32_t>(i)));
    // One builder per type gathers the left and right lamps into one mesh, so one renderer shows
    // them together. A type whose lights have all lost their nodes gets no entry and later no
    // renderer.
    std::map<VehicleLightType, MeshBuilder> lamps;
    for (const VehicleLight& light : lights)
        if (auto* node = light.light.Get())
            Lamp(lamps[light.type], light.type, car->InverseTransformPoint(node->transform()->Position()), true);
    for (const auto& [type, builder] : lamps) model.lamps[type] = builder.Build(kind + "_" + LampName(type));
    return model;
}

Engine::GameObject* Node(const char* name, Engine::GameObject* parent) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->SetLayer(parent->Layer());
    return go;
}

}  // namespace

int32_t CarPaintCount(CarStyle style) { return static_cast<int32_t>(Paints(style).size()); }

CarModelParts AttachCarModel(Engine::GameObject* car, const std::string& kind, const CarShape& shape,
                             const std::vector<VehicleLight>& lights) {
    static std::map<std::string, CarModel> cache;
    auto found = cache.find(kind);
    // The key is the kind alone: the meshes come from the first car's shape and lights, and later
    // cars' values do not change them. Cars that differ in either need different kinds.
    if (found == cache.end()) found = cache.emplace(kind, BuildModel(kind, shape, lights, car->transform())).first;
    CarModel& model = found->second;
    ENGINE_ASSERT(!model.bodies.empty(), "every car style has a paint");

    CarModelParts parts;
    auto* root = Node("Model", car);
    const auto& body = model.bodies[static_cast<size_t>(model.next)];
    // Hands out the paints in turn across all cars of the kind: with three paints the index runs
    // 0, 1, 2, 0. An empty list would mean a division by zero here, hence the assertion above.
    model.next = (model.next + 1) % static_cast<int32_t>(model.bodies.size());
    parts.body = AddMesh(root, body, {PaintMaterial()});
    parts.lamps = root->AddComponent<LampVisual>();
    for (const auto& [type, mesh] : model.lamps) {
        auto* go = Node(LampName(type), root);
        auto* renderer = AddMesh(go, mesh, {LampMaterial()});
        renderer->SetShadowCasting(Engine::ShadowCastingMode::Off);
        // Starts off, so the body's dark housing shows until the renderer is enabled.
        renderer->SetEnabled(false);
        LampVisual::Lamp lamp;
        lamp.renderer = renderer;
        // The mesh is shared by the kind, but the lights are this car's own; all those of one type
        // end up behind one renderer.
        for (const VehicleLight& light : lights)
            if (light.type == type) lamp.lights.push_back(light.light);
        parts.lamps->m_lamps.push_back(std::move(lamp));
    }
    return parts;
}

}  // namespace Content::Models
