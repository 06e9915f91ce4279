#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace Content::Road {

// A lean mesh assembler for large merged geometry (roads, scenery): positions, normals and vertex colours
// only, two submeshes, vertices shared along swept bands and round columns. Faces wind clockwise seen from
// the front, as MeshBuilder's do.
class MeshWriter {
public:
    // The band between a[s] and b[s] over the stations, smooth along them; its front is on the left of a -> b
    // seen along the stations (for stations running forward and a left of b, it faces up).
    void Band(const std::vector<Engine::Vector3>& a, const std::vector<Engine::Vector3>& b, const Engine::Color& color,
              int32_t submesh = 0, float colourVariation = 0.0f);
    // Corners clockwise seen from the front.
    void Quad(const Engine::Vector3 (&c)[4], const Engine::Color& color, int32_t submesh = 0);
    void Triangle(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c,
                  const Engine::Color& color, int32_t submesh = 0);
    // A box from its centre and half axes (right, up, forward making a left-handed frame); the bottom is left
    // out unless asked for.
    void Box(const Engine::Vector3& centre, const Engine::Vector3& right, const Engine::Vector3& up,
             const Engine::Vector3& forward, const Engine::Color& color, int32_t submesh = 0, bool bottom = false);
    // A round column standing on base along axis, narrowing from r0 to r1 (0: a spike), sides shaded smooth, a
    // flat top when r1 > 0, no bottom.
    void Column(const Engine::Vector3& base, const Engine::Vector3& axis, float r0, float r1, float height,
                const Engine::Color& color, int32_t segments = 6, int32_t submesh = 0);
    // A low round lump (rings x segments), smooth.
    void Blob(const Engine::Vector3& centre, float radius, float squash, const Engine::Color& color, int32_t rings = 3,
              int32_t segments = 6, int32_t submesh = 0);

    // Room for this many more vertices (and their triangles) without reallocating.
    void Reserve(size_t vertices);

    bool Empty() const { return v_.empty(); }
    size_t VertexCount() const { return v_.size(); }
    // Hands the geometry over; the writer is empty afterwards.
    std::shared_ptr<Engine::Mesh> Build(const std::string& name);

private:
    int32_t Add(const Engine::Vector3& p, const Engine::Vector3& n, Engine::Color32 c);
    std::vector<int32_t>& Tris(int32_t submesh) { return t_[submesh > 0 ? 1 : 0]; }

    std::vector<Engine::Vector3> v_, n_;
    std::vector<Engine::Color32> c_;
    std::vector<int32_t> t_[2];
};

}  // namespace Content::Road
