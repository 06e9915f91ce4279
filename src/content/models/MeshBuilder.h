#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {
class GameObject;
class MeshRenderer;
}  // namespace Engine

namespace Content::Models {

// A place for a part: where its centre goes and how it is turned, in the mesh's space.
struct Pose {
    Engine::Vector3 position = Engine::Vector3::Zero();
    Engine::Quaternion rotation = Engine::Quaternion::Identity();
};

// A box's faces from corner(i, j, k), i, j and k -1 or 1 along its right, up and forward axes (a left-handed
// frame): back, front, left, right, top, bottom, each clockwise seen from outside.
struct BoxFaces {
    Engine::Vector3 face[6][4];
};
template <class Corner>
BoxFaces MakeBoxFaces(const Corner& p) {
    return {{
        {p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1)},
        {p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1)},
        {p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1)},
        {p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1)},
        {p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1)},
        {p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1)},
    }};
}

// Builds a mesh from primitives, each in a vertex colour and a submesh (one material each). Faces are flat
// shaded and wind clockwise seen from outside.
class MeshBuilder {
public:
    // A box of the given size centred on the pose.
    void Box(const Pose& pose, const Engine::Vector3& size, const Engine::Color& color, int32_t submesh = 0);
    // A cylinder along the pose's local X (a wheel's axle), radius and length, with sides segments.
    void Cylinder(const Pose& pose, float radius, float length, const Engine::Color& color, int32_t segments = 12,
                  int32_t submesh = 0);
    // A cylinder along the pose's local Y narrowing from bottomRadius to topRadius (0: a cone).
    void Cone(const Pose& pose, float bottomRadius, float topRadius, float height, const Engine::Color& color,
              int32_t segments = 10, int32_t submesh = 0);
    // A sphere (rings x segments quads), smooth shaded.
    void Sphere(const Pose& pose, float radius, const Engine::Color& color, int32_t rings = 6, int32_t segments = 10,
                int32_t submesh = 0);
    // A flat quad; corners clockwise seen from its front, uvs from the bottom-left.
    void Quad(const Engine::Vector3 (&corners)[4], const Engine::Color& color, int32_t submesh = 0,
              const Engine::Vector2 (&uv)[4] = kUnitUV);
    // A triangle, clockwise seen from its front.
    void Triangle(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c,
                  const Engine::Color& color, int32_t submesh = 0);

    int32_t VertexCount() const { return static_cast<int32_t>(vertices_.size()); }
    bool Empty() const { return vertices_.empty(); }
    // The mesh so far; the builder can go on.
    std::shared_ptr<Engine::Mesh> Build(const std::string& name) const;

    static constexpr Engine::Vector2 kUnitUV[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};

private:
    int32_t AddVertex(const Engine::Vector3& p, const Engine::Vector3& n, const Engine::Vector2& uv,
                      const Engine::Color& color);
    std::vector<int32_t>& Triangles(int32_t submesh);

    std::vector<Engine::Vector3> vertices_;
    std::vector<Engine::Vector3> normals_;
    std::vector<Engine::Vector2> uv_;
    std::vector<Engine::Color32> colors_;
    std::vector<std::vector<int32_t>> submeshes_;
};

// A child of parent named name with the mesh drawn in the materials (one per submesh).
Engine::MeshRenderer* AttachMesh(Engine::GameObject* parent, const std::string& name, std::shared_ptr<Engine::Mesh> mesh,
                                 std::vector<std::shared_ptr<Engine::Material>> materials);
// Adds a MeshFilter and a MeshRenderer to go itself.
Engine::MeshRenderer* AddMesh(Engine::GameObject* go, std::shared_ptr<Engine::Mesh> mesh,
                              std::vector<std::shared_ptr<Engine::Material>> materials);

// A lit material that shows the vertex colours; emission makes it glow (lamps, windows).
std::shared_ptr<Engine::Material> LitMaterial(const Engine::Color& color = Engine::Color::White(),
                                              const Engine::Color& emission = Engine::Color::Black());
std::shared_ptr<Engine::Material> UnlitMaterial(const Engine::Color& color = Engine::Color::White());

}  // namespace Content::Models
