#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scenes/SceneManager.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

using TransformTest = TestSupport::EngineTest;

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (auto* go : objects) out.push_back(go->Name());
    return out;
}

TEST_F(TransformTest, SiblingMovesApplyToRootsAndChildren) {
    Runner();
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* c = GameObject::Create("c");
    auto roots = [] { return Names(SceneManager::GetActiveScene().GetRootGameObjects()); };

    a->transform()->SetAsLastSibling();
    EXPECT_EQ(roots(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 2);
    a->transform()->SetAsFirstSibling();
    EXPECT_EQ(roots(), (std::vector<std::string>{"a", "b", "c"}));

    b->SetParent(a);
    c->SetParent(a);
    b->transform()->SetAsLastSibling();
    EXPECT_EQ(Names(a->Children()), (std::vector<std::string>{"c", "b"}));
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(Names(a->Children()), (std::vector<std::string>{"b", "c"}));
}

}  // namespace
