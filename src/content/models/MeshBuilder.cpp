/*
 * Collects primitives as parallel vertex arrays plus one index list per submesh, and turns them
 * into a mesh on request. Boxes are made of quads, cylinders are turned cones, and cones are made
 * of quads and triangles, while spheres write their shared vertices directly. The free functions
 * at the end put a finished mesh on an object and create the materials it is drawn with.
 */
#include "content/models/MeshBuilder.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Content::Models {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

// The four arrays grow together, so one index names the same vertex in all of them. The returned
// index is what the triangle lists store.
int32_t MeshBuilder::AddVertex(const Vector3& p, const Vector3& n, const Vector2& uv, const Color& color) {
    vertices_.push_back(p);
    normals_.push_back(n);
    uv_.push_back(uv);
    colors_.push_back(Engine::Color32(color));
    return static_cast<int32_t>(vertices_.size()) - 1;
}

// Lists are made on demand: asking for submesh 2 on an empty builder creates 0, 1 and 2, with 0
// and 1 left empty. A negative number falls back to 0. Growing the outer vector can move the
// lists, so use the reference before asking for another submesh.
std::vector<int32_t>& MeshBuilder::Triangles(int32_t submesh) {
    const auto i = static_cast<size_t>(submesh < 0 ? 0 : submesh);
    if (submeshes_.size() <= i) submeshes_.resize(i + 1);
    return submeshes_[i];
}

// Each quad adds four vertices of its own, which keeps its normal apart from its neighbours' and
// the shading flat. Corners (0,0), (0,1), (1,1), (1,0) in the XY plane give diagonals (1,1) and
// (1,-1), whose cross product points along -Z, the side from which the corners run clockwise.
void MeshBuilder::Quad(const Vector3 (&c)[4], const Color& color, int32_t submesh, const Vector2 (&uv)[4]) {
    // The diagonals stay apart when two corners meet (a cone's tip).
    const Vector3 n = Vector3::Cross(c[2] - c[0], c[3] - c[1]).Normalized();
    const int32_t base = AddVertex(c[0], n, uv[0], color);
    for (int32_t i = 1; i < 4; ++i) AddVertex(c[i], n, uv[i], color);
    auto& t = Triangles(submesh);
    // Both triangles share the diagonal from corner 0 to corner 2 and keep the corners' winding.
    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color, int32_t submesh) {
    const Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
    const int32_t base = AddVertex(a, n, {0.0f, 0.0f}, color);
    AddVertex(b, n, {0.5f, 1.0f}, color);
    AddVertex(c, n, {1.0f, 0.0f}, color);
    auto& t = Triangles(submesh);
    t.insert(t.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Box(const Pose& pose, const Vector3& size, const Color& color, int32_t submesh) {
    const Vector3 h = size * 0.5f;
    // Scales the -1 or 1 corner signs by the half size before turning and moving them, so the face
    // table needs no dimensions.
    auto p = [&](float x, float y, float z) { return pose.position + pose.rotation * Vector3(x * h.x, y * h.y, z * h.z); };
    for (const auto& f : MakeBoxFaces(p).face) Quad(f, color, submesh);
}

void MeshBuilder::Cylinder(const Pose& pose, float radius, float length, const Color& color, int32_t segments,
                           int32_t submesh) {
    // Along local X: the Cone builder works along Y, so turn Y onto X.
    const Pose turned{pose.position, pose.rotation * Engine::Quaternion::Euler(0.0f, 0.0f, -90.0f)};
    Cone(turned, radius, radius, length, color, segments, submesh);
}

// Every segment adds a side quad and, at each end with a positive radius, one cap triangle. With
// 14 segments and two positive radii that is 14 * (4 + 3 + 3) = 140 vertices. A zero radius makes
// two side corners meet at the tip, and that end gets no cap.
void MeshBuilder::Cone(const Pose& pose, float bottomRadius, float topRadius, float height, const Color& color,
                       int32_t segments, int32_t submesh) {
    // Three is the fewest sides that enclose a volume, and the clamp also keeps the step's
    // division away from zero.
    segments = segments < 3 ? 3 : segments;
    auto at = [&](float r, float angle, float y) {
        return pose.position + pose.rotation * Vector3(r * std::cos(angle), y, r * std::sin(angle));
    };
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    const float y0 = -0.5f * height, y1 = 0.5f * height;
    for (int32_t i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        // Angles run counter-clockwise seen from above.
        const Vector3 side[4] = {at(bottomRadius, a0, y0), at(topRadius, a0, y1), at(topRadius, a1, y1),
                                 at(bottomRadius, a1, y0)};
        if (topRadius > 0.0f || bottomRadius > 0.0f) Quad(side, color, submesh);
        // The top cap takes a1 before a0 and the bottom cap a0 before a1, so both wind clockwise
        // seen from outside.
        if (topRadius > 0.0f) Triangle(pose.position + pose.rotation * Vector3(0.0f, y1, 0.0f), at(topRadius, a1, y1),
                                       at(topRadius, a0, y1), color, submesh);
        if (bottomRadius > 0.0f) Triangle(pose.position + pose.rotation * Vector3(0.0f, y0, 0.0f),
                                          at(bottomRadius, a0, y0), at(bottomRadius, a1, y0), color, submesh);
    }
}

void MeshBuilder::Sphere(const Pose& pose, float radius, const Color& color, int32_t rings, int32_t segments,
                         int32_t submesh) {
    rings = rings < 2 ? 2 : rings;
    segments = segments < 3 ? 3 : segments;
    const float pi = std::numbers::pi_v<float>;
    // Earlier parts may already be in the arrays, so this sphere's indices start after them.
    const int32_t base = VertexCount();
    for (int32_t r = 0; r <= rings; ++r) {
        const float polar = pi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
        // The last column repeats the first position with u = 1, so the texture does not run
        // backwards across the seam. 5 rings and 14 segments make 6 * 15 = 90 vertices.
        for (int32_t s = 0; s <= segments; ++s) {
            const float azimuth = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
            // The unit direction from the centre serves as both the position, once scaled, and the
            // smooth normal.
            const Vector3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
            AddVertex(pose.position + pose.rotation * (n * radius), pose.rotation * n,
                      {static_cast<float>(s) / static_cast<float>(segments), 1.0f - static_cast<float>(r) / static_cast<float>(rings)},
                      color);
        }
    }
    auto& t = Triangles(submesh);
    const int32_t row = segments + 1;
    for (int32_t r = 0; r < rings; ++r)
        for (int32_t s = 0; s < segments; ++s) {
            // With 10 segments a row holds 11 vertices, so r = 1, s = 2 gives a = 13, b = 14, c =
            // 24, d = 25 past base. At the poles one triangle of each pair shrinks to practically
            // no area.
            const int32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
            // Top row a b, bottom row c d; azimuth runs counter-clockwise seen from above.
            t.insert(t.end(), {a, b, d, a, d, c});
        }
}

std::shared_ptr<Engine::Mesh> MeshBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<Engine::Mesh>(name);
    mesh->SetVertices(vertices_);
    mesh->SetNormals(normals_);
    mesh->SetUV(uv_);
    mesh->SetColors(colors_);
    // A builder with no triangles still yields one submesh. Otherwise the list's index is the
    // submesh number, and so the material's place in the renderer's list.
    mesh->SetSubMeshCount(static_cast<int32_t>(submeshes_.empty() ? 1 : submeshes_.size()));
    for (size_t i = 0; i < submeshes_.size(); ++i) mesh->SetTriangles(submeshes_[i], static_cast<int32_t>(i));
    return mesh;
}

Engine::MeshRenderer* AddMesh(Engine::GameObject* go, std::shared_ptr<Engine::Mesh> mesh,
                              std::vector<std::shared_ptr<Engine::Material>> materials) {
    go->AddComponent<Engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* renderer = go->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterials(std::move(materials));
    return renderer;
}

Engine::MeshRenderer* AttachMesh(Engine::GameObject* parent, const std::string& name, std::shared_ptr<Engine::Mesh> mesh,
                                 std::vector<std::shared_ptr<Engine::Material>> materials) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return AddMesh(go, std::move(mesh), std::move(materials));
}

std::shared_ptr<Engine::Material> LitMaterial(const Color& color, const Color& emission) {
    auto material = Engine::Material::Create(Engine::Shader::kLit, color);
    // One positive channel is enough to switch emission on; with black the keyword is not enabled
    // here.
    if (emission.r > 0.0f || emission.g > 0.0f || emission.b > 0.0f) {
        material->SetColor("_EmissionColor", emission);
        material->EnableKeyword("_EMISSION");
    }
    return material;
}

std::shared_ptr<Engine::Material> UnlitMaterial(const Color& color) {
    return Engine::Material::Create(Engine::Shader::kUnlit, color);
}

}  // namespace Content::Models
