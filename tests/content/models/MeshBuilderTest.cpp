/*
 * Builds solids and boxes with the mesh builder and checks the finished mesh. Each solid is placed
 * off the origin and turned, then a shared helper compares the winding of its triangles with the
 * direction away from the centre and with the stored normals. A second test checks how colours and
 * submesh numbers given per part arrive in the mesh.
 */
#include <gtest/gtest.h>

#include "content/models/MeshBuilder.h"
#include "engine/math/Vector3.h"

namespace {

using Content::Models::MeshBuilder;
using Content::Models::Pose;
using Engine::Vector3;

// Every triangle's winding normal points away from the solid's centre, and agrees with the stored normal.
void ExpectOutward(const Engine::Mesh& mesh, const Vector3& centre) {
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    for (int32_t s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        for (size_t i = 0; i < t.size(); i += 3) {
            const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
            // The order of the corners decides which way this points, so it stands for the drawn
            // front; its length is twice the triangle's area.
            const Vector3 face = Vector3::Cross(b - a, c - a);
            // A triangle with two corners in one place has a zero cross product and no direction,
            // and would fail the strict comparisons.
            if (face.SqrMagnitude() < 1e-12f) continue;  // the sphere's poles
            const Vector3 mid = (a + b + c) * (1.0f / 3.0f);
            EXPECT_GT(Vector3::Dot(face, mid - centre), 0.0f) << "triangle " << i / 3 << " of submesh " << s;
            // Only the first corner's normal is compared with the face.
            EXPECT_GT(Vector3::Dot(face, n[t[i]]), 0.0f) << "triangle " << i / 3 << " of submesh " << s;
        }
    }
}

// The pose moves and turns the solid on all axes, so a primitive that ignored either part would no
// longer lie around the centre or face the right way.
TEST(MeshBuilderTest, PrimitivesFaceOutwards) {
    const Vector3 centre(1.0f, 2.0f, 3.0f);
    const Pose pose{centre, Engine::Quaternion::Euler(10.0f, 30.0f, 5.0f)};
    struct Case {
        const char* name;
        void (*build)(MeshBuilder&, const Pose&);
    } cases[] = {
        {"box", [](MeshBuilder& b, const Pose& p) { b.Box(p, {1.0f, 2.0f, 3.0f}, Engine::Color::Red()); }},
        {"cylinder", [](MeshBuilder& b, const Pose& p) { b.Cylinder(p, 0.5f, 0.3f, Engine::Color::Red()); }},
        {"cone", [](MeshBuilder& b, const Pose& p) { b.Cone(p, 1.0f, 0.0f, 2.0f, Engine::Color::Red()); }},
        {"frustum", [](MeshBuilder& b, const Pose& p) { b.Cone(p, 1.0f, 0.4f, 2.0f, Engine::Color::Red(), 7, 1); }},
        {"sphere", [](MeshBuilder& b, const Pose& p) { b.Sphere(p, 1.5f, Engine::Color::Red()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder builder;
        c.build(builder, pose);
        auto mesh = builder.Build(c.name);
        // Without triangles the helper would compare nothing and the case would pass.
        ASSERT_GT(mesh->TriangleIndexCount(), 0);
        ExpectOutward(*mesh, centre);
        EXPECT_TRUE(mesh->Bounds().Contains(centre));
    }
}

TEST(MeshBuilderTest, PartsKeepTheirColoursAndSubmeshes) {
    MeshBuilder builder;
    builder.Box({}, Vector3::One(), Engine::Color::Red());
    // Submesh 1 is skipped, so the mesh must have three submeshes with an empty one in the middle.
    builder.Box({{3.0f, 0.0f, 0.0f}}, Vector3::One(), Engine::Color::Blue(), 2);
    auto mesh = builder.Build("two");
    ASSERT_EQ(mesh->SubMeshCount(), 3);
    // A box has 6 faces of 2 triangles with 3 indices each, 36 in all.
    EXPECT_EQ(mesh->GetTriangles(0).size(), 36u);
    EXPECT_TRUE(mesh->GetTriangles(1).empty());
    EXPECT_EQ(mesh->GetTriangles(2).size(), 36u);
    const auto blueVertex = mesh->GetTriangles(2).front();
    EXPECT_EQ(mesh->Colors()[blueVertex].b, 255);
    EXPECT_EQ(mesh->Colors()[blueVertex].r, 0);
    // The blue box is centred at x = 3 and is 1 wide, so it ends at 3.5.
    EXPECT_NEAR(mesh->Bounds().Max().x, 3.5f, 1e-5f);
}

}  // namespace
