#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/road/MeshWriter.h"

namespace {

using Content::Road::MeshWriter;
using Engine::Vector3;

// Closed shapes around a centre: every face, wound clockwise seen from its front, and every vertex normal must
// point away from the centre, or the back-face culling of the renderer would show the shape inside out.
TEST(MeshWriterTest, ClosedShapesFaceOutwards) {
    struct Case {
        std::string name;
        Vector3 centre;
        std::function<void(MeshWriter&)> build;
    };
    const Vector3 at(3.0f, 1.0f, -2.0f);
    const Case cases[] = {
        {"upright column", at + Vector3(0, 2, 0), [&](MeshWriter& m) { m.Column(at, Vector3::Up(), 1.0f, 0.6f, 4.0f, {}, 7); }},
        {"spike", at + Vector3(0, 1.5f, 0), [&](MeshWriter& m) { m.Column(at, Vector3::Up(), 1.0f, 0.0f, 3.0f, {}, 5); }},
        {"lying column", at + Vector3(1, 0, 0), [&](MeshWriter& m) { m.Column(at, Vector3::Right(), 0.5f, 0.5f, 2.0f, {}); }},
        {"blob", at, [&](MeshWriter& m) { m.Blob(at, 2.0f, 0.6f, {}, 3, 6); }},
        {"box", at, [&](MeshWriter& m) {
             m.Box(at, Vector3(1, 0, 1).Normalized(), Vector3::Up() * 0.5f, Vector3(-1, 0, 1).Normalized() * 2.0f, {}, 0, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshWriter writer;
        c.build(writer);
        const auto mesh = writer.Build(c.name);
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        ASSERT_EQ(n.size(), v.size());
        const auto& t = mesh->GetTriangles(0);
        ASSERT_FALSE(t.empty());
        for (size_t i = 0; i < t.size(); i += 3) {
            const Vector3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
            const Vector3 face = Vector3::Cross(b - a, d - a);
            if (face.Magnitude() < 1e-6f) continue;
            EXPECT_GT(Vector3::Dot(face, (a + b + d) / 3.0f - c.centre), 0.0f) << "triangle " << i / 3;
        }
        for (size_t i = 0; i < v.size(); ++i) EXPECT_GT(Vector3::Dot(n[i], v[i] - c.centre), 0.0f) << "vertex " << i;
    }
}

TEST(MeshWriterTest, ABandFacesLeftOfItsCrossingAndGlowingPartsGoToTheirOwnSubmesh) {
    MeshWriter writer;
    // Stations forward along +z, from a on the left to b on the right: the band faces up.
    writer.Band({{-1, 0, 0}, {-1, 0, 5}, {-1, 0, 10}}, {{1, 0, 0}, {1, 0, 5}, {1, 0, 10}}, {});
    const Vector3 quad[4] = {{0, 2, 0}, {0, 3, 0}, {1, 3, 0}, {1, 2, 0}};
    writer.Quad(quad, {}, 1);
    const auto mesh = writer.Build("band");
    ASSERT_EQ(mesh->SubMeshCount(), 2);
    EXPECT_EQ(mesh->GetTriangles(0).size(), 12u);
    EXPECT_EQ(mesh->GetTriangles(1).size(), 6u);
    for (int32_t i = 0; i < 6; ++i) EXPECT_GT(mesh->Normals()[static_cast<size_t>(i)].y, 0.99f);
    EXPECT_TRUE(writer.Empty());
}

}  // namespace
