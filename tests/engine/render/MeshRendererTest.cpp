/*
 * Checks that the world bounds of a MeshRenderer stay right after each kind of change in a table.
 * For every row the loop builds a fresh parent, child, filter and renderer, reads the bounds once
 * so that an old value exists, applies the row's change and reads them again. The parent is
 * destroyed at the end of a round, and the next round builds its own objects.
 */
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

// The third vertex repeats b, so the mesh is a flat line and its bounds are the box from a to b.
std::shared_ptr<Mesh> Segment(const Vector3& a, const Vector3& b) {
    auto mesh = std::make_shared<Mesh>("segment");
    mesh->SetVertices({a, b, b});
    return mesh;
}

class MeshRendererTest : public TestSupport::EngineTest {};

}  // namespace

// The world bounds are kept between frames; every change that moves them must show.
TEST_F(MeshRendererTest, WorldBoundsFollowEveryChangeOfTransformOrMesh) {
    struct Case {
        const char* name;
        std::function<void(GameObject& parent, GameObject& child, MeshFilter& filter)> change;
        // Centre first, then half sizes: the segment from x 0 to 2 has centre 1 and extent 1.
        // Scaling the parent by 3 makes it 0 to 6, so both become 3.
        Bounds expected;
    };
    const Case cases[] = {
        {"nothing", [](GameObject&, GameObject&, MeshFilter&) {}, {{1, 0, 0}, {1, 0, 0}}},
        {"the parent moves", [](GameObject& p, GameObject&, MeshFilter&) { p.transform()->SetPosition({0, 5, 0}); },
         {{1, 5, 0}, {1, 0, 0}}},
        {"the parent scales", [](GameObject& p, GameObject&, MeshFilter&) { p.transform()->SetLocalScale({3, 1, 1}); },
         {{3, 0, 0}, {3, 0, 0}}},
        {"the object turns",
         [](GameObject&, GameObject& c, MeshFilter&) { c.transform()->SetEulerAngles({0, 90, 0}); },
         {{0, 0, -1}, {0, 0, 1}}},
        {"the mesh is edited",
         [](GameObject&, GameObject&, MeshFilter& f) { f.SharedMesh()->SetVertices({{0, 0, 0}, {0, 4, 0}}); },
         {{0, 2, 0}, {0, 2, 0}}},
        {"another mesh", [](GameObject&, GameObject&, MeshFilter& f) { f.SetSharedMesh(Segment({0, 0, 0}, {0, 0, 6})); },
         {{0, 0, 3}, {0, 0, 3}}},
        {"no mesh", [](GameObject&, GameObject&, MeshFilter& f) { f.SetSharedMesh(nullptr); }, {{0, 0, 0}, {0, 0, 0}}},
        {"the filter goes",
         [](GameObject&, GameObject&, MeshFilter& f) { Object::DestroyImmediate(&f); }, {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = GameObject::Create("parent");
        auto* child = GameObject::Create("child");
        child->transform()->SetParent(parent->transform());
        auto* filter = child->AddComponent<MeshFilter>();
        filter->SetSharedMesh(Segment({0, 0, 0}, {2, 0, 0}));
        auto* renderer = child->AddComponent<MeshRenderer>();
        (void)renderer->WorldBounds();  // cached before the change
        c.change(*parent, *child, *filter);
        const Bounds b = renderer->WorldBounds();
        EXPECT_EQ(b.center, c.expected.center);
        EXPECT_EQ(b.extents, c.expected.extents);
        // Rows without a mesh expect zero extents, so the extents also tell whether GetMesh may
        // return null. A new row with a mesh needs a non-zero extent.
        EXPECT_EQ(renderer->GetMesh() != nullptr, c.expected.extents.SqrMagnitude() > 0.0f);
        Object::DestroyImmediate(parent);
    }
}
