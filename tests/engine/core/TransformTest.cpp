/*
 * Exercises the transform hierarchy: sibling order, refusal of changes to an object already
 * destroyed in the frame, and world values that stay in step with local ones. The first two parts
 * read results back as lists of names, from the scene's roots or a parent's children. The last
 * part builds a small chain of transforms, applies one change after another and compares what each
 * transform reports with values recomputed from the local ones up through the parents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/MathTestUtil.h"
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

    // Roots start in creation order a, b, c, so moving a to the end gives b, c, a and index 2.
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(roots(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 2);
    a->transform()->SetAsFirstSibling();
    EXPECT_EQ(roots(), (std::vector<std::string>{"a", "b", "c"}));

    // Parenting appends, so the children start as b, c and the same two moves can be checked below
    // a parent.
    b->SetParent(a);
    c->SetParent(a);
    b->transform()->SetAsLastSibling();
    EXPECT_EQ(Names(a->Children()), (std::vector<std::string>{"c", "b"}));
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(Names(a->Children()), (std::vector<std::string>{"b", "c"}));
}

// Runs a call in its Update, once.
class RunsOnce : public Behaviour {
public:
    std::function<void()> call;
    void Update() override {
        // The exchange empties the member before the function runs, so later frames find nothing
        // to call.
        if (call) std::exchange(call, nullptr)();
    }
};

// Each case destroys the victim during a frame and then calls one hierarchy change on it. The
// change must log an error and leave the roots and both parents' child lists as the destruction
// left them.
TEST_F(TransformTest, ObjectDestroyedEarlierInTheFrameIsNeitherReorderedNorReparented) {
    struct Case {
        const char* name;
        bool victimIsRoot;
        std::function<void(Transform* victim, Transform* other)> call;
    };
    const Case cases[] = {
        {"child, sibling index", false, [](Transform* v, Transform*) { v->SetSiblingIndex(0); }},
        {"child, last sibling", false, [](Transform* v, Transform*) { v->SetAsLastSibling(); }},
        {"root, first sibling", true, [](Transform* v, Transform*) { v->SetAsFirstSibling(); }},
        {"child, new parent", false, [](Transform* v, Transform* o) { v->SetParent(o); }},
        {"child, made a root", false, [](Transform* v, Transform*) { v->SetParent(nullptr); }},
        {"root, new parent", true, [](Transform* v, Transform* o) { v->SetParent(o); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runner();
        auto* parent = GameObject::Create("parent");
        for (const char* name : {"a", "b", "c"}) GameObject::Create(name)->SetParent(parent);
        auto* other = GameObject::Create("other");
        // Child(1) is b, which is why a and c remain in the child cases; a root victim leaves all
        // three children.
        GameObject* victim = c.victimIsRoot ? GameObject::Create("victim") : parent->Child(1);
        auto* driver = other->AddComponent<RunsOnce>();
        // The function captures this iteration's locals by reference, so it has to run in the
        // RunFrames below, before they go out of scope.
        driver->call = [&] {
            Object::DestroyImmediate(victim);
            // The victim's pointer is still used here, so this relies on its memory outliving
            // DestroyImmediate until later in the run.
            c.call(victim->transform(), other->transform());
        };
        Runner().RunFrames(3);
        EXPECT_TRUE(Log().Contains(LogLevel::Error, "being destroyed"));
        // A victim that had been put back into a list by the refused call would show up in one of
        // these three checks.
        EXPECT_EQ(Names(parent->Children()), c.victimIsRoot ? (std::vector<std::string>{"a", "b", "c"})
                                                            : (std::vector<std::string>{"a", "c"}));
        EXPECT_EQ(other->ChildCount(), 0u);
        EXPECT_EQ(Names(SceneManager::GetActiveScene().GetRootGameObjects()),
                  (std::vector<std::string>{"parent", "other"}));
        runner.reset();  // tears the scene down
        Application::ResetForTests();
        // Without this, the next case could pass its log check on the error left by this one.
        Log().Clear();
    }
}

// World values composed afresh from the local values up the chain, for comparison with what a transform reports.
Matrix4x4 ComposedMatrix(const Transform* t) {
    Matrix4x4 local = Matrix4x4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
    // The parent's matrix goes on the left, so a point passes through the local transform first.
    // The recursion ends at a root, whose local matrix is its world matrix.
    return t->Parent() ? ComposedMatrix(t->Parent()) * local : local;
}
Quaternion ComposedRotation(const Transform* t) {
    return t->Parent() ? ComposedRotation(t->Parent()) * t->LocalRotation() : t->LocalRotation();
}
// Multiplies the scales axis by axis and ignores rotation: a leaf scale of (1, 3, 1) under a
// middle of (2, 2, 2) and an unscaled root gives (2, 6, 2).
Vector3 ComposedScale(const Transform* t) {
    return t->Parent() ? Vector3::Scale(ComposedScale(t->Parent()), t->LocalScale()) : t->LocalScale();
}

// root > middle > leaf, and an unrelated root.
class TransformChangeTest : public TestSupport::EngineTest {
protected:
    // The base set-up and the runner come before the first object. In the root's space the leaf
    // ends at (2, 0, 2): its local x of 1 is doubled by the middle's scale, then offset by the
    // middle's z of 2.
    void SetUp() override {
        EngineTest::SetUp();
        Runner();
        root = GameObject::Create("root")->transform();
        middle = GameObject::Create("middle")->transform();
        leaf = GameObject::Create("leaf")->transform();
        other = GameObject::Create("other")->transform();
        middle->SetParent(root);
        leaf->SetParent(middle);
        root->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler({0, 30, 0}));
        middle->SetLocalPosition({0, 0, 2});
        middle->SetLocalScale({2, 2, 2});
        leaf->SetLocalPosition({1, 0, 0});
        other->SetPosition({-5, 0, 0});
    }
    // Descendants come before their ancestors, so after a change the leaf is read while nothing
    // above it has been read yet and must bring the whole chain up to date itself.
    std::vector<Transform*> All() const { return {leaf, other, middle, root}; }

    Transform* root = nullptr;
    Transform* middle = nullptr;
    Transform* leaf = nullptr;
    Transform* other = nullptr;
};

// The steps share one hierarchy and build on each other, so their order matters. Each lists the
// transforms whose flag must be set afterwards, and the others must stay unmarked.
TEST_F(TransformChangeTest, WorldValuesFollowEveryChangeAndHasChangedMarksWhatMoved) {
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<Transform*> changed;
    };
    const Step steps[] = {
        {"root moves", [&] { root->SetPosition({4, 0, 1}); }, {root, middle, leaf}},
        {"middle turns", [&] { middle->SetLocalRotation(Quaternion::Euler({10, 0, 20})); }, {middle, leaf}},
        {"leaf scales", [&] { leaf->SetLocalScale({1, 3, 1}); }, {leaf}},
        {"root rotates in place", [&] { root->Rotate({0, 45, 0}); }, {root, middle, leaf}},
        {"root rotates in world space", [&] { root->Rotate({15, 0, 0}, false); }, {root, middle, leaf}},
        {"middle translates", [&] { middle->Translate({0, 1, 0}); }, {middle, leaf}},
        {"leaf looks at a point", [&] { leaf->LookAt({10, 10, 10}); }, {leaf}},
        {"middle's euler angles set in world space", [&] { middle->SetEulerAngles({0, 90, 0}); }, {middle, leaf}},
        {"unrelated root moves", [&] { other->SetPosition({0, 7, 0}); }, {other}},
        {"leaf moves under the other root, world kept", [&] { leaf->SetParent(other); }, {leaf}},
        {"leaf moves back, local kept", [&] { leaf->SetParent(middle, false); }, {leaf}},
        {"middle becomes a root", [&] { middle->SetParent(nullptr); }, {middle, leaf}},
        {"middle moves back under root", [&] { middle->SetParent(root, false); }, {middle, leaf}},
        {"root moves twice, leaf reset between, no read",
         [&] {
             root->SetLocalPosition({0, 0, 9});
             // The first move has already made the leaf's world values out of date. Clearing its
             // flag without reading it checks that the second move marks it again, even so.
             leaf->SetHasChanged(false);
             root->SetLocalPosition({0, 1, 9});
         },
         {root, middle, leaf}},
        {"middle moves, then root, no read between",
         [&] {
             // The middle and leaf are already out of date when the root changes, and the root's
             // change must still combine with the middle's.
             middle->SetLocalPosition({3, 0, 0});
             root->SetLocalScale({1, 1, 0.5f});
         },
         {root, middle, leaf}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        for (auto* t : All()) t->Position();  // every cache filled before the change
        // Cleared after the reads, so a flag seen below can come only from the step's own change.
        for (auto* t : All()) t->SetHasChanged(false);
        step.change();
        for (auto* t : All()) {
            SCOPED_TRACE(t->Name());
            bool expected = std::find(step.changed.begin(), step.changed.end(), t) != step.changed.end();
            EXPECT_EQ(t->HasChanged(), expected);
            Matrix4x4 m = ComposedMatrix(t);
            // The zero point yields just the matrix's translation; the off-origin point further
            // down also brings in rotation and scale, with a wider tolerance.
            EXPECT_TRUE(MathTest::Near(t->Position(), m.MultiplyPoint3x4(Vector3::Zero()), 1e-4f));
            EXPECT_TRUE(MathTest::SameRotation(t->Rotation(), ComposedRotation(t), 1e-2f));
            EXPECT_TRUE(MathTest::Near(t->LossyScale(), ComposedScale(t), 1e-4f));
            EXPECT_TRUE(MathTest::Near(t->TransformPoint({1, 2, 3}), m.MultiplyPoint3x4({1, 2, 3}), 1e-3f));
        }
    }
}

TEST_F(TransformChangeTest, HasChangedStaysSetUntilTheUserResetsIt) {
    // The flag is already set here by the changes made in the set-up.
    EXPECT_TRUE(leaf->HasChanged());
    leaf->SetHasChanged(false);
    // Neither reading the position nor running frames may set the flag again.
    leaf->Position();
    Runner().RunFrames(2);
    EXPECT_FALSE(leaf->HasChanged());
    // Only the root is moved, so the leaf's flag has to be set through the chain, and it then
    // survives two frames.
    root->SetPosition({0, 0, 0});
    Runner().RunFrames(2);
    EXPECT_TRUE(leaf->HasChanged());
}

}  // namespace
