/*
 * Models each bonus type from coins, capsules and small emblems in vertex colours, so one shared
 * material can draw them all. Attaching a model asks the cache for the mesh, which is built only
 * if that type and height have not been requested before. The height is part of the vertices, so
 * the child object needs no offset of its own.
 */
#include "content/models/PickupModels.h"

#include <map>
#include <string>

#include "content/models/MeshBuilder.h"
#include "content/models/ModelParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace Content::Models {
namespace {

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector3;
using Game::Scripts::Levels::BonusType;

// Cylinders run along X; this quarter turn about Y makes a coin's flat sides face -Z and +Z.
const Quaternion kFacing = Quaternion::Euler(0.0f, 90.0f, 0.0f);  // the cylinder's axis along Z

void Coin(MeshBuilder& b, const Vector3& center, float radius, const Color& face, const Color& rim) {
    // The inner disc is narrower but thicker, 0.1 against 0.08, so it stands 0.01 m out of the rim
    // on both sides instead of sharing its plane.
    b.Cylinder({center, kFacing}, radius, 0.08f, rim, 20);
    b.Cylinder({center, kFacing}, 0.78f * radius, 0.1f, face, 20);
}

// An upright capsule in the bonus's colour with a white band.
void Capsule(MeshBuilder& b, const Vector3& center, const Color& color) {
    // Body and two round ends make 0.5 + 2 * 0.32 = 1.14 m in height.
    constexpr float kRadius = 0.32f, kBody = 0.5f;  // m
    b.Cone({center}, kRadius, kRadius, kBody, color, 14);
    b.Sphere({center + Vector3(0.0f, 0.5f * kBody, 0.0f)}, kRadius, color, 5, 14);
    b.Sphere({center - Vector3(0.0f, 0.5f * kBody, 0.0f)}, kRadius, color, 5, 14);
    // The extra 0.01 m of radius keeps the band outside the body. It spans from 0.12 m below the
    // centre up to the centre, leaving the upper half to the emblem.
    b.Cone({center - Vector3(0.0f, 0.06f, 0.0f)}, kRadius + 0.01f, kRadius + 0.01f, 0.12f, Color::White(), 14);
}

std::shared_ptr<Engine::Mesh> Build(BonusType type, float height) {
    MeshBuilder b;
    const Vector3 c(0.0f, height, 0.0f);
    const Color gold(1.0f, 0.78f, 0.12f), darkGold(0.78f, 0.52f, 0.05f), white = Color::White();
    // Just beyond the capsule's radius of 0.32 and the band's 0.33. A 0.04 m deep emblem box here
    // reaches from -0.36 to -0.32.
    const Vector3 front(0.0f, 0.0f, -0.34f);  // the emblem's place on the capsule's face
    switch (type) {
        case BonusType::Points500:
            Coin(b, c, 0.45f, gold, darkGold);
            break;
        case BonusType::Points1500:
            Coin(b, c, 0.6f, Color(0.55f, 0.9f, 1.0f), Color(0.2f, 0.45f, 0.8f));
            // A square turned into a diamond. Its front lies at -0.08, ahead of the coin face at
            // -0.05.
            b.Box({c + Vector3(0.0f, 0.0f, -0.06f), Quaternion::Euler(0.0f, 0.0f, 45.0f)}, {0.3f, 0.3f, 0.04f}, white);
            break;
        case BonusType::DoublePoints:
            Capsule(b, c, Color(0.6f, 0.2f, 0.85f));
            for (float x : {-0.1f, 0.1f}) Coin(b, c + front + Vector3(x, 0.2f, 0.0f), 0.09f, gold, darkGold);
            break;
        case BonusType::MaxPower:
            Capsule(b, c, Color(0.9f, 0.12f, 0.1f));
            // Two parallel slanted bars, the second stepped down and to the side, form a bolt.
            b.Box({c + front + Vector3(0.03f, 0.26f, 0.0f), Quaternion::Euler(0.0f, 0.0f, -25.0f)}, {0.06f, 0.2f, 0.04f}, gold);
            b.Box({c + front + Vector3(-0.03f, 0.12f, 0.0f), Quaternion::Euler(0.0f, 0.0f, -25.0f)}, {0.06f, 0.2f, 0.04f}, gold);
            break;
        case BonusType::NoTraffic:
            Capsule(b, c, Color(0.15f, 0.72f, 0.25f));
            b.Box({c + front + Vector3(0.0f, 0.2f, 0.0f), Quaternion::Euler(0.0f, 0.0f, 45.0f)}, {0.05f, 0.26f, 0.04f}, white);
            b.Box({c + front + Vector3(0.0f, 0.2f, 0.0f), Quaternion::Euler(0.0f, 0.0f, -45.0f)}, {0.05f, 0.26f, 0.04f}, white);
            break;
        case BonusType::SlowMotion:
            Capsule(b, c, Color(0.15f, 0.4f, 0.9f));
            b.Box({c + front + Vector3(0.0f, 0.2f, 0.0f)}, {0.05f, 0.22f, 0.04f}, white);
            break;
        case BonusType::FastMotion:
            Capsule(b, c, Color(1.0f, 0.55f, 0.08f));
            // Two flat arrowheads pointing to +X, wound to face -Z.
            for (float x : {-0.07f, 0.07f})
                b.Triangle(c + front + Vector3(x - 0.06f, 0.3f, 0.0f), c + front + Vector3(x + 0.06f, 0.2f, 0.0f),
                           c + front + Vector3(x - 0.06f, 0.1f, 0.0f), white);
            break;
        // Types without a case of their own look like the 500 point coin.
        default:
            Coin(b, c, 0.45f, gold, darkGold);
            break;
    }
    return b.Build("Pickup_" + std::to_string(static_cast<int32_t>(type)));
}

}  // namespace

std::shared_ptr<Engine::Mesh> PickupMesh(BonusType type, float height) {
    static std::map<std::pair<BonusType, float>, std::shared_ptr<Engine::Mesh>> cache;
    // A new key gets an empty pointer, which the next line fills. The height is compared exactly,
    // so even a slightly different value builds another mesh.
    auto& mesh = cache[{type, height}];
    if (!mesh) mesh = Build(type, height);
    return mesh;
}

Engine::MeshRenderer* AttachPickupModel(Engine::GameObject* pickup, BonusType type, float height) {
    auto* renderer = AttachMesh(pickup, "Model", PickupMesh(type, height), {PaintMaterial()});
    // The layer is read once here, so a later change to the pickup's layer must be repeated on the
    // model.
    renderer->gameObject()->SetLayer(pickup->Layer());
    return renderer;
}

}  // namespace Content::Models
