#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/models/ModelTestSupport.h"
#include "content/support/RoadSceneFixture.h"
#include "content/templates/PickupTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "game/levels/powerups/ProbabilityObjectList.h"

namespace {

using ModelTests::MeshOf;
using ModelTests::RendererAt;

using PickupModelsTest = ContentTests::RoadSceneTest;

// Every pickup shows a look of its own kind on a child without a collider; the pickup's layer and trigger stay
// as they were; two of a kind share the mesh.
TEST_F(PickupModelsTest, EveryPickupShowsItsKindOnAChildWithoutCollider) {
    const auto list = Content::MakePickupList();
    ASSERT_GT(list->Count(), 1);
    std::set<const Engine::Mesh*> meshes;
    for (const auto& entry : *list) {
        ASSERT_NE(entry.Object, nullptr);
        auto* pickup = entry.Object->Instantiate();
        auto* twin = entry.Object->Instantiate();
        SCOPED_TRACE(pickup->Name());
        EXPECT_EQ(pickup->Layer(), Content::kBonusLayer);
        auto* model = RendererAt(pickup, {"Model"});
        ASSERT_NE(model, nullptr);
        ASSERT_NE(MeshOf(model), nullptr);
        EXPECT_GT(MeshOf(model)->TriangleIndexCount(), 0);
        EXPECT_EQ(model->gameObject()->GetComponent<Engine::Collider>(), nullptr);
        EXPECT_EQ(pickup->GetComponentsInChildren<Engine::Collider>(true).size(), 1u);
        EXPECT_EQ(MeshOf(RendererAt(twin, {"Model"})), MeshOf(model));
        // Within the trigger box, so what is seen is what is picked up.
        const Engine::Bounds bounds = model->WorldBounds();
        EXPECT_GT(bounds.Min().y, -0.01f);
        EXPECT_LT(bounds.Max().y, 1.6f);
        meshes.insert(MeshOf(model));
    }
    EXPECT_EQ(meshes.size(), static_cast<size_t>(list->Count()));
}

}  // namespace
