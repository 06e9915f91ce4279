/*
 * Tests meshes, materials and textures directly, without the engine fixture. The mesh tests mostly
 * start from a unit square and check what a setter recomputes, drops or refuses, comparing the
 * version number before and after to see whether a change was counted. The material and texture
 * tests cover lookup by name, the lifetime of a referenced texture and the sizes a render texture
 * accepts.
 */
#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace {

using Engine::Mesh;
using Engine::Vector3;

// The two triangles share the diagonal from vertex 0 to vertex 2. Later tests rely on these four
// vertices and six indices.
void MakeSquare(Mesh& mesh) {
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
}

TEST(MeshTest, ClockwiseTrianglesGetNormalsTowardsTheViewer) {
    Mesh mesh;
    MakeSquare(mesh);  // clockwise seen from -z
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.Normals().size(), 4u);
    // The first triangle's edges from vertex 0 are (0, 1, 0) and (1, 1, 0); their cross product is
    // (0, 0, -1).
    for (const auto& n : mesh.Normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
}

TEST(MeshTest, BoundsFollowTheVertices) {
    Mesh mesh;
    MakeSquare(mesh);
    EXPECT_EQ(mesh.Bounds().Min(), Vector3(0, 0, 0));
    EXPECT_EQ(mesh.Bounds().Max(), Vector3(1, 1, 0));
    // Clearing has to reset the bounds and the indices along with the vertices, or both would
    // describe points that are gone.
    mesh.Clear();
    EXPECT_EQ(mesh.Bounds().Size(), Vector3::Zero());
    EXPECT_EQ(mesh.TriangleIndexCount(), 0);
}

TEST(MeshTest, BadInputIsRefusedAndLeavesTheMeshAsItWas) {
    Mesh mesh;
    MakeSquare(mesh);
    // Taken after the square is built, so an equal version at the end proves that no refused call
    // counted as a change.
    const uint32_t version = mesh.Version();
    EXPECT_THROW(mesh.SetTriangles({0, 1}), std::invalid_argument);
    // The square has vertices 0 to 3, so 4 is the first index out of range. The call before fails
    // because two indices make no whole triangle.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 4}), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles({0, 1, -1}), std::invalid_argument);
    // The indices are valid here, but submesh 1 does not exist yet, which is reported as
    // out_of_range and not as invalid_argument.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 2}, 1), std::out_of_range);
    EXPECT_THROW(mesh.SetNormals({{0, 0, 1}}), std::invalid_argument);
    EXPECT_THROW(mesh.SetColors({{1, 2, 3, 4}}), std::invalid_argument);
    EXPECT_EQ(mesh.Version(), version);
    EXPECT_EQ(mesh.GetTriangles().size(), 6u);
}

TEST(MeshTest, NewVerticesDropWhatNoLongerFits) {
    Mesh mesh;
    MakeSquare(mesh);
    mesh.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // With three vertices left, the four UVs no longer match. The triangle 0, 2, 3 names a missing
    // vertex, and the whole list goes with it, even the triangle 0, 1, 2 that would still fit.
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    EXPECT_TRUE(mesh.UV().empty());
    EXPECT_TRUE(mesh.GetTriangles().empty());  // named vertex 3
    mesh.SetTriangles({0, 1, 2});
    const uint32_t version = mesh.Version();
    mesh.SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}});  // same count: the triangles stay
    EXPECT_EQ(mesh.GetTriangles().size(), 3u);
    EXPECT_NE(mesh.Version(), version);
}

TEST(MeshTest, RefillingFromSpansReusesTheMeshStorage) {
    Mesh mesh;
    const std::vector<Vector3> first{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const std::vector<Vector3> second{{0, 0, 2}, {0, 2, 2}, {2, 2, 2}};
    const std::vector<int32_t> triangles{0, 1, 2};
    mesh.SetVertices(std::span<const Vector3>(first));
    mesh.SetTriangles(std::span<const int32_t>(triangles));
    // These addresses are compared after the refill. Equal ones show that data of the same size
    // was written into the existing buffers without a new allocation.
    const Vector3* vertexStorage = mesh.Vertices().data();
    const int32_t* triangleStorage = mesh.GetTriangles().data();
    const uint32_t version = mesh.Version();
    mesh.SetVertices(std::span<const Vector3>(second));
    mesh.SetTriangles(std::span<const int32_t>(triangles));
    EXPECT_EQ(mesh.Vertices(), second);
    EXPECT_EQ(mesh.GetTriangles(), triangles);
    EXPECT_EQ(mesh.Vertices().data(), vertexStorage);
    EXPECT_EQ(mesh.GetTriangles().data(), triangleStorage);
    EXPECT_EQ(mesh.Bounds().Max(), Vector3(2, 2, 2));
    EXPECT_NE(mesh.Version(), version);
    const std::vector<int32_t> outside{0, 1, 3};
    EXPECT_THROW(mesh.SetTriangles(std::span<const int32_t>(outside)), std::invalid_argument);
}

TEST(MeshTest, AppendOffsetsIndicesAndFillsMissingAttributes) {
    Mesh a;
    MakeSquare(a);
    a.SetColors({{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}});
    Mesh b;
    MakeSquare(b);  // no colours
    // The target is submesh 2, so the count grows from 1 to 3. Indices of b shift by the four
    // vertices already in a, turning 0 into 4, and its last vertex (1, 0, 0) moves by 5 to (6, 0,
    // 0).
    a.Append(b, {5, 0, 0}, 2);
    ASSERT_EQ(a.Vertices().size(), 8u);
    ASSERT_EQ(a.Colors().size(), 8u);
    // The colours of a are red with green 0, so 255 here cannot have been carried over from them.
    EXPECT_EQ(a.Colors()[7].g, 255);  // white where b had none
    ASSERT_EQ(a.SubMeshCount(), 3);
    EXPECT_EQ(a.GetTriangles(2).front(), 4);
    EXPECT_EQ(a.Vertices()[7], Vector3(6, 0, 0));
    EXPECT_EQ(a.Bounds().Max().x, 6.0f);
}

TEST(MaterialTest, PropertiesByName) {
    auto material = Engine::Material::Create(Engine::Shader::kUnlit, Engine::Color::Red());
    ASSERT_NE(material->GetShader(), nullptr);
    EXPECT_EQ(material->GetShader()->Kind(), Engine::ShaderKind::Unlit);
    EXPECT_TRUE(material->HasProperty("_MainTex"));
    EXPECT_FALSE(material->HasProperty("_EmissionColor"));
    EXPECT_EQ(material->color(), Engine::Color::Red());
    // Reading a colour that the shader lacks gives zero in all four channels and does not throw.
    EXPECT_EQ(material->GetColor("_EmissionColor"), Engine::Color(0, 0, 0, 0));
    EXPECT_EQ(material->GetRenderQueue(), 2000);
    material->SetRenderQueue(3100);
    EXPECT_EQ(material->GetRenderQueue(), 3100);
    // An unknown shader name falls back to the lit one.
    EXPECT_EQ(Engine::Material::Create("No/Such")->GetShader()->Name(), Engine::Shader::kLit);
    // Find reports an unknown name with null; the fallback belongs to Create alone.
    EXPECT_EQ(Engine::Shader::Find("No/Such"), nullptr);
}

TEST(MaterialTest, TexturesAreHeldWeakly) {
    Engine::Material material(Engine::Shader::Find(Engine::Shader::kLit));
    {
        // The inner block ends the texture's life while the material still refers to it.
        // Afterwards the material must give null, not the old address.
        Engine::Texture2D texture(2, 2);
        material.SetMainTexture(&texture);
        EXPECT_EQ(material.mainTexture(), &texture);
    }
    EXPECT_EQ(material.mainTexture(), nullptr);
}

TEST(MaterialTest, TextureContentVersionMovesWithThePixels) {
    Engine::Texture2D texture(1, 1);
    const uint32_t version = texture.ContentVersion();
    const Engine::Color32 pixel[1] = {{1, 2, 3, 4}};
    texture.SetPixels32(pixel);
    EXPECT_NE(texture.ContentVersion(), version);
}

TEST(MaterialTest, RenderTextureRefusesBadSizes) {
    EXPECT_THROW(Engine::RenderTexture(0, 4), std::invalid_argument);
    EXPECT_THROW(Engine::RenderTexture(4, 20000), std::invalid_argument);
    // A depth of 8 bits is refused, while 0 is accepted below.
    EXPECT_THROW(Engine::RenderTexture(4, 4, 8), std::invalid_argument);
    Engine::RenderTexture target(64, 32, 0);
    EXPECT_EQ(target.Width(), 64);
    EXPECT_EQ(target.DepthBits(), 0);
}

}  // namespace
