/*
 * Follows the GPU mesh cache through uploads, reuse and removal of entries, counting uploads and
 * entries after each step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/gl/GLMeshCache.h"
#include "engine/render/gl/GLTestContext.h"

namespace Engine::Testing {
namespace {

class GLMeshCacheTest : public GLTest {};

// A mesh uploads once per version, and the entries of destroyed meshes go at the next collection.
TEST_F(GLMeshCacheTest, UploadsOncePerVersionAndForgetsDeadMeshes) {
    GL::MeshCache cache;
    auto kept = Quad({0.0f, 0.0f, 5.0f}, 1.0f, 1.0f);
    auto dropped = Quad({0.0f, 0.0f, 5.0f}, 1.0f, 1.0f);

    const GL::GpuMesh* first = cache.Get(*kept);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->submeshes.size(), 1u);
    EXPECT_EQ(first->submeshes[0].count, 6);
    cache.Get(*kept);
    EXPECT_EQ(cache.UploadsThisFrame(), 1);
    // New colours give the mesh a new version, so the next Get uploads again and the count reaches
    // 2; the repeated Get above added nothing.
    kept->SetColors(std::vector<Color32>(4, Color32{1, 2, 3, 4}));
    cache.Get(*kept);
    EXPECT_EQ(cache.UploadsThisFrame(), 2);

    cache.Get(*dropped);
    EXPECT_EQ(cache.Size(), 2u);
    dropped.reset();
    cache.CollectDead();
    EXPECT_EQ(cache.Size(), 1u);

    auto empty = std::make_shared<Mesh>("empty");
    // A mesh without geometry yields null, so callers have to check the result before using it.
    EXPECT_EQ(cache.Get(*empty), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
