/*
 * Checks which collision and trigger events the physics world reports, to whom and when. Each test
 * builds bodies and static colliders, attaches ContactRecorder components to log the events,
 * advances fixed steps and then compares the logs with the motion. Solid pairs report enter, stay
 * and exit with impulses; trigger pairs report entry and exit without a push. Several tests end a
 * pair from outside the step, or from within a hook, to show that each side hears a consistent
 * sequence. Layers, gravity and layer names are global, so tests that loop over cases reset the
 * application for each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/SphereCollider.h"

using Engine::BoxCollider;
using Engine::GameObject;
using Engine::Object;
using Engine::Physics;
using Engine::Rigidbody;
using Engine::Vector3;
using TestSupport::ContactRecorder;

namespace {

class ContactsTest : public TestSupport::PhysicsTest {
protected:
    // A static trigger box of the given size at a place.
    BoxCollider* TriggerBox(const Vector3& position, const Vector3& size, const char* name = "trigger") {
        // No Rigidbody is added, which is what makes the box static.
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return box;
    }
};

TEST_F(ContactsTest, DroppedBoxEntersOnceWithItsMomentumThenStaysThenExitsWhenLifted) {
    for (bool mesh : {false, true}) {
        SCOPED_TRACE(mesh ? "mesh ground" : "box ground");
        Engine::Application::ResetForTests();
        GameObject* ground = mesh ? GameObject::Create("ground") : Ground();
        if (mesh) {
            // Two triangles form a flat square at height 0. They share the diagonal from (-20, 0,
            // -20) to (20, 0, 20), which passes under the origin where the box lands, so contact
            // with both triangles must still count as one enter.
            ground->AddComponent<Engine::MeshCollider>()->SetMesh({{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}},
                                                                  {0, 1, 2, 0, 2, 3});
        }
        auto* groundLog = ground->AddComponent<ContactRecorder>();
        auto* rb = Box({0, 2.5f, 0}, "box", 3.0f);  // on the mesh's inner edge
        auto* log = rb->gameObject()->AddComponent<ContactRecorder>();
        float speedBefore = 0.0f;
        for (int i = 0; i < 200 && log->entries.empty(); ++i) {
            // Sampled before each step, so when the loop ends it holds the falling speed just
            // before the contact. The limit of 200 steps keeps the loop finite if no contact
            // comes.
            speedBefore = -rb->Velocity().y;
            Physics::Simulate(kDt);
        }
        ASSERT_EQ(log->entries.size(), 1u);
        auto& enter = log->entries[0];
        EXPECT_EQ(enter.kind, "enter");
        EXPECT_EQ(enter.other, "ground");
        EXPECT_GE(enter.contacts, 1);
        // The box's underside starts 2 above the ground, so it lands at about 6.3. If it then
        // rests, dv is about 6.3 and the impulse about 3 * 6.3 = 19, with 15 percent allowed.
        float dv = speedBefore + rb->Velocity().y;  // from falling at speedBefore to about rest
        EXPECT_GT(speedBefore, 5.0f);
        EXPECT_NEAR(enter.impulse.y, 3.0f * dv, 0.15f * 3.0f * dv);
        EXPECT_NEAR(enter.impulse.x, 0.0f, 0.05f);
        ASSERT_EQ(groundLog->Count("enter"), 1);
        // Both sides report the same impulse with opposite signs.
        EXPECT_NEAR(groundLog->entries[0].impulse.y, -enter.impulse.y, 1e-4f);

        Steps(20);
        EXPECT_EQ(log->Count("enter"), 1);
        // One stay for each step after the enter, so 20 steps give 20.
        EXPECT_EQ(log->Count("stay"), 20);
        EXPECT_EQ(log->Count("exit"), 0);
        // At rest the ground cancels the weight gained in one step: mass times gravity times the
        // step length.
        EXPECT_NEAR(log->entries.back().impulse.y, 3.0f * 9.81f * kDt, 0.1f);  // holding it up

        // Moving the box by hand breaks the contact; the exit must come once, although three steps
        // follow.
        rb->SetPosition({0, 3, 0});
        Steps(3);
        EXPECT_EQ(log->Count("exit"), 1);
        EXPECT_EQ(groundLog->Count("exit"), 1);
        EXPECT_EQ(log->entries.back().kind, "exit");
        EXPECT_EQ(log->Count("enter"), 1);
    }
}

// The trigger spans z 4 to 6 and the box crosses it at speed 10. Exactly two entries on each side
// mean that nothing is logged for the steps spent inside, and the unchanged speed shows that a
// trigger does not push.
TEST_F(ContactsTest, StaticTriggerReportsADynamicBodyOnceOnEntryAndOnceOnExit) {
    Physics::SetGravity(Vector3::Zero());
    auto* trigger = TriggerBox({0, 0, 5}, {4, 4, 2});
    auto* triggerLog = trigger->gameObject()->AddComponent<ContactRecorder>();
    auto* rb = Box({0, 0, 0}, "bike");
    auto* log = rb->gameObject()->AddComponent<ContactRecorder>();
    rb->SetVelocity({0, 0, 10});
    Steps(60);
    EXPECT_GT(rb->Position().z, 10.0f);
    EXPECT_NEAR(rb->Velocity().z, 10.0f, 1e-4f);  // no contact response
    ASSERT_EQ(log->entries.size(), 2u);
    EXPECT_EQ(log->entries[0].kind, "trigger-enter");
    EXPECT_EQ(log->entries[0].other, "trigger");
    EXPECT_EQ(log->entries[1].kind, "trigger-exit");
    ASSERT_EQ(triggerLog->entries.size(), 2u);
    EXPECT_EQ(triggerLog->entries[0].other, "bike");
}

// The volume covers x 2 to 4 beside the bike, and the car stands at x 3. The bike's own box
// reaches only to x 0.5, so it passes without a touch and only the volume can meet the car.
TEST_F(ContactsTest, ChildTriggerOnAMovingBodyReportsToItsObjectAndToTheBody) {
    Physics::SetGravity(Vector3::Zero());
    auto* rb = Box({0, 0, 0}, "bike");
    auto* bikeLog = rb->gameObject()->AddComponent<ContactRecorder>();
    auto* volume = GameObject::Create("overtake");
    volume->transform()->SetParent(rb->transform());
    volume->transform()->SetLocalPosition({3, 0, 0});
    auto* volumeBox = volume->AddComponent<BoxCollider>();
    volumeBox->SetSize({2, 2, 6});
    volumeBox->SetIsTrigger(true);
    auto* volumeLog = volume->AddComponent<ContactRecorder>();
    EXPECT_EQ(volumeBox->AttachedRigidbody(), rb);
    // If the volume counted as mass, the centre would shift towards x = 3.
    EXPECT_NEAR(rb->CenterOfMass().x, 0.0f, 1e-5f);  // triggers carry no mass

    auto* car = Box({3, 0, 12}, "car");  // a dynamic body standing in the lane beside
    auto* carLog = car->gameObject()->AddComponent<ContactRecorder>();
    rb->SetVelocity({0, 0, 10});
    Steps(200);
    EXPECT_GT(rb->Position().z, 30.0f);
    // The car is dynamic and would move at the slightest push, so its unchanged position shows
    // that the volume exerts none.
    EXPECT_EQ(car->Position(), Vector3(3, 0, 12));
    // The event goes to the object holding the trigger and also to the object of the body it
    // belongs to, each once.
    for (auto* log : {volumeLog, bikeLog}) {
        ASSERT_EQ(log->entries.size(), 2u);
        EXPECT_EQ(log->entries[0].kind, "trigger-enter");
        EXPECT_EQ(log->entries[0].other, "car");
        EXPECT_EQ(log->entries[1].kind, "trigger-exit");
    }
    ASSERT_EQ(carLog->entries.size(), 2u);
    // The car is told of the child object with the collider, not of the bike that carries it.
    EXPECT_EQ(carLog->entries[0].other, "overtake");
}

// The pickup and the tunnel overlap from the start, yet neither has a body, so the pair is silent.
// The bike is a trigger too, but its Rigidbody is enough for the pair to report, which accounts
// for both entries in the log.
TEST_F(ContactsTest, TriggerPairsNeedABodyOnOneSide) {
    Physics::SetGravity(Vector3::Zero());
    auto* pickup = TriggerBox({0, 0, 0}, {2, 2, 2}, "pickup");
    auto* pickupLog = pickup->gameObject()->AddComponent<ContactRecorder>();
    TriggerBox({0.5f, 0, 0}, {2, 2, 2}, "tunnel");  // static trigger on static trigger: nothing
    auto* go = GameObject::Create("bike");
    go->transform()->SetPosition({0, 0, -5});
    go->AddComponent<Engine::SphereCollider>()->SetIsTrigger(true);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetVelocity({0, 0, 10});
    Steps(100);
    ASSERT_EQ(pickupLog->entries.size(), 2u);
    EXPECT_EQ(pickupLog->entries[0].kind, "trigger-enter");
    EXPECT_EQ(pickupLog->entries[0].other, "bike");
    EXPECT_EQ(pickupLog->entries[1].kind, "trigger-exit");
}

TEST_F(ContactsTest, LayerMatrixStopsAPairAndOnlyThatPair) {
    Engine::LayerMask::SetLayerName(8, "player");
    Engine::LayerMask::SetLayerName(9, "traffic");
    EXPECT_EQ(Engine::LayerMask::NameToLayer("traffic"), 9);
    EXPECT_EQ(Engine::LayerMask::LayerToName(8), "player");
    // Names without a layer are skipped: the mask is 256 + 512 = 768, with no bit for "nothing".
    EXPECT_EQ(Engine::LayerMask::GetMask({"player", "traffic", "nothing"}), (1 << 8) | (1 << 9));
    EXPECT_EQ(Engine::LayerMask::NameToLayer("nothing"), -1);

    auto* ground = Ground();
    ground->SetLayer(9);
    Physics::IgnoreLayerCollision(8, 9);
    // The matrix is symmetric: ignoring (8, 9) also ignores (9, 8), while 8 against itself is
    // untouched.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    auto* ghost = Box({0, 1, 0}, "ghost");
    ghost->gameObject()->SetLayer(8);
    auto* ghostLog = ghost->gameObject()->AddComponent<ContactRecorder>();
    auto* solid = Box({3, 1, 0}, "solid");
    // The ground is on layer 9 and the ghost on 8, so they pass. The solid box keeps its own layer
    // and lands on the same ground, resting at half its height.
    Steps(60);
    EXPECT_LT(ghost->Position().y, -2.0f);  // fell through
    EXPECT_TRUE(ghostLog->entries.empty());
    EXPECT_NEAR(solid->Position().y, 0.5f, 0.05f);

    // Allowed again: a pair already overlapping starts to collide.
    Physics::IgnoreLayerCollision(8, 9, false);
    // At 0.45 the box sinks 0.05 into the ground. Its speed is cleared because it still carries
    // that of the long fall.
    ghost->SetPosition({0, 0.45f, 0});
    ghost->SetVelocity(Vector3::Zero());
    Steps(30);
    EXPECT_NEAR(ghost->Position().y, 0.5f, 0.05f);
    EXPECT_EQ(ghostLog->Count("enter"), 1);
}

// The body's box starts at y 2 and the child's box 1.5 lower, at 0.5. If the child took its
// parent's layer, it would hold the body up at about 2. Resting at 0.5 shows that each collider is
// filtered by the layer of its own object.
TEST_F(ContactsTest, ChildCollidersOfOneBodyFollowTheirOwnLayers) {
    auto* ground = Ground();
    ground->SetLayer(9);
    Physics::IgnoreLayerCollision(8, 9);
    auto* go = GameObject::Create("body");
    go->transform()->SetPosition({0, 2, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    auto* ghostPart = GameObject::Create("ghost part");
    ghostPart->SetLayer(8);
    ghostPart->transform()->SetParent(go->transform());
    ghostPart->transform()->SetLocalPosition({0, -1.5f, 0});
    ghostPart->AddComponent<BoxCollider>();
    go->AddComponent<BoxCollider>();
    Steps(100);
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.05f);  // the body's own box rests; the lower part passes the ground
}

// Whatever way a collider leaves, the ground hears one exit inside the call itself, before another
// step runs.
TEST_F(ContactsTest, DisabledOrDestroyedColliderLeavesTheWorldWithAnExitOnBothSides) {
    enum class Leave { DisableCollider, DeactivateObject, DestroyObject, DestroyCollider, MakeTrigger };
    for (Leave how : {Leave::DisableCollider, Leave::DeactivateObject, Leave::DestroyObject, Leave::DestroyCollider,
                      Leave::MakeTrigger}) {
        SCOPED_TRACE(static_cast<int>(how));
        Engine::Application::ResetForTests();
        auto* ground = Ground();
        auto* groundLog = ground->AddComponent<ContactRecorder>();
        auto* rb = Box({0, 0.5f, 0});
        auto* log = rb->gameObject()->AddComponent<ContactRecorder>();
        Steps(5);
        ASSERT_EQ(groundLog->Count("enter"), 1);
        auto* box = rb->GetComponent<BoxCollider>();
        switch (how) {
            case Leave::DisableCollider: box->SetEnabled(false); break;
            case Leave::DeactivateObject: rb->gameObject()->SetActive(false); break;
            case Leave::DestroyObject: Object::DestroyImmediate(rb->gameObject()); break;
            case Leave::DestroyCollider: Object::DestroyImmediate(box); break;
            case Leave::MakeTrigger: box->SetIsTrigger(true); break;
        }
        EXPECT_EQ(groundLog->Count("exit"), 1);  // at once, while the leaving collider still exists
        // When the object was deactivated its log is not checked, and when it was destroyed the
        // recorder is gone with it, so the pointer must not be read in that case.
        if (how == Leave::DisableCollider || how == Leave::DestroyCollider || how == Leave::MakeTrigger) {
            EXPECT_EQ(log->Count("exit"), 1);  // the body's object stays active and hears it too
        }
        // More steps must neither repeat the exit nor bring the pair back as a collision.
        Steps(5);
        EXPECT_EQ(groundLog->Count("exit"), 1);
        EXPECT_EQ(groundLog->Count("enter"), 1);
        // Back as a trigger of the body, it overlaps the ground as a trigger pair.
        EXPECT_EQ(groundLog->Count("trigger-enter"), how == Leave::MakeTrigger ? 1 : 0);
    }
}

// Follows one trigger through enter, exit, enter, exit. Switching off either the visitor's
// collider or the trigger itself reports the exit at once. Switching the visitor on again reports
// an enter only after steps have run, since the overlap has to be found anew.
TEST_F(ContactsTest, TriggerExitsWhenItsColliderIsSwitchedOffInside) {
    auto* trigger = TriggerBox({0, 0, 0}, {4, 4, 4});
    auto* triggerLog = trigger->gameObject()->AddComponent<ContactRecorder>();
    Physics::SetGravity(Vector3::Zero());
    auto* rb = Box({0, 0, 0}, "car");
    Steps(2);
    ASSERT_EQ(triggerLog->Count("trigger-enter"), 1);
    rb->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(triggerLog->Count("trigger-exit"), 1);
    rb->GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(triggerLog->Count("trigger-enter"), 2);
    trigger->SetEnabled(false);
    EXPECT_EQ(triggerLog->Count("trigger-exit"), 2);
    Steps(2);
    // Two enters and two exits: no stray event follows after the trigger is off.
    EXPECT_EQ(triggerLog->entries.size(), 4u);
}

TEST_F(ContactsTest, RemovingTheBodyLeavesItsCollidersAsStaticOnes) {
    auto* rb = Box({0, 5, 0});
    auto* box = rb->GetComponent<BoxCollider>();
    Steps(10);
    // Destroys only the body component; the object and its collider remain.
    Object::DestroyImmediate(rb);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    Vector3 before = box->transform()->Position();
    auto* faller = Box({0.2f, 8, 0}, "faller");
    Steps(100);
    EXPECT_EQ(box->transform()->Position(), before);
    // Both boxes are 1 high, so the centres end one unit apart. The faller's offset of 0.2 still
    // leaves it well over the box below.
    EXPECT_NEAR(faller->Position().y, before.y + 1.0f, 0.05f);  // lands on the now static box
}

// Three boxes touch the ground from the start, so the hook destroys objects while other pairs of
// the same ground may still be waiting for their events.
TEST_F(ContactsTest, HookThatDestroysTheOtherObjectEndsItsPairsCleanly) {
    class Destroyer : public Engine::Behaviour {
    public:
        void OnCollisionEnter(const Engine::Collision& c) override { Object::DestroyImmediate(c.gameObject()); }
    };
    auto* ground = Ground();
    ground->AddComponent<Destroyer>();
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    for (int i = 0; i < 3; ++i) Box({static_cast<float>(i) * 2.0f, 0.5f, 0});
    Steps(5);
    EXPECT_EQ(GameObject::Find("box"), nullptr);
    // The boxes are gone from their first contact on, so no pair lasts long enough to report a
    // stay.
    EXPECT_EQ(groundLog->Count("stay"), 0);
    // More steps run on the world after the removals, to show that no pair left behind is still
    // processed.
    Steps(5);
}

// A hook that ends the pair (switching off or destroying the other side) silences the receivers after it.
TEST_F(ContactsTest, HookThatEndsThePairLeavesNoEnterAfterTheExit) {
    enum class End { DisableOther, DestroyOther };
    class Ender : public Engine::Behaviour {
    public:
        // Set per case after the component is added; the same hook serves solid and trigger pairs.
        End how = End::DisableOther;
        void OnCollisionEnter(const Engine::Collision& c) override { Finish(c.collider()); }
        void OnTriggerEnter(Engine::Collider* other) override { Finish(other); }

    private:
        void Finish(Engine::Collider* other) {
            if (how == End::DisableOther) other->SetEnabled(false);
            else Object::DestroyImmediate(other->gameObject());
        }
    };
    // True if the log holds nothing after its first exit, so a late enter, a stay or a second exit
    // would all fail it. An empty log passes.
    auto noEnterAfterExit = [](const ContactRecorder& log) {
        bool ended = false;
        for (auto& e : log.entries) {
            if (ended) return false;
            ended = e.kind == "exit" || e.kind == "trigger-exit";
        }
        return true;
    };
    for (bool trigger : {false, true}) {
        for (End how : {End::DisableOther, End::DestroyOther}) {
            SCOPED_TRACE(std::string(trigger ? "trigger" : "collision") +
                         (how == End::DisableOther ? ", disable" : ", destroy"));
            Engine::Application::ResetForTests();
            GameObject* first = trigger ? TriggerBox({0, 0, 0}, {4, 4, 4})->gameObject() : Ground();
            if (trigger) Physics::SetGravity(Vector3::Zero());
            // The Ender is added before the recorder on the same object, so that the recorder
            // stands among the receivers after the hook that ends the pair.
            first->AddComponent<Ender>()->how = how;
            auto* firstLog = first->AddComponent<ContactRecorder>();
            // Starts in contact either way: at the centre of the trigger, or resting on the ground
            // at half its height.
            auto* rb = Box({0, trigger ? 0.0f : 0.5f, 0}, "car");
            // The reference turns false once its object is destroyed. A plain pointer would dangle
            // in the destroy cases, so the log is read only where the car still exists.
            Engine::Ref<ContactRecorder> carLog(rb->gameObject()->AddComponent<ContactRecorder>());
            Steps(3);
            EXPECT_TRUE(noEnterAfterExit(*firstLog));
            if (carLog) {
                EXPECT_TRUE(noEnterAfterExit(*carLog));
                // The first object's hook has ended the pair by the time the car's turn comes, so
                // the car must not hear of an enter at all.
                EXPECT_EQ(carLog->Count("enter") + carLog->Count("trigger-enter"), 0);
            }
        }
    }
}

// The layers are refused to each other beforehand, but the box starts on another layer and rests
// normally. Changing the object's layer later must end the existing pair, and changing it back
// must start a new one.
TEST_F(ContactsTest, LayerChangeOfAnObjectTakesEffectOnItsPairsAtTheNextStep) {
    Physics::IgnoreLayerCollision(8, 9);
    auto* ground = Ground();
    ground->SetLayer(9);
    auto* rb = Box({0, 0.5f, 0}, "rider");
    auto* log = rb->gameObject()->AddComponent<ContactRecorder>();
    Steps(10);
    ASSERT_EQ(log->Count("enter"), 1);

    rb->gameObject()->SetLayer(8);  // now refused: the pair ends and the box falls through
    Steps(30);
    EXPECT_EQ(log->Count("exit"), 1);
    EXPECT_LT(rb->Position().y, -0.5f);

    rb->SetPosition({0, 0.45f, 0});
    rb->SetVelocity(Vector3::Zero());
    // With layer 8 still set, these steps leave the box overlapping the ground without a pair, so
    // the enter that follows can come only from the layer change.
    Steps(2);
    rb->gameObject()->SetLayer(0);  // allowed again while overlapping: it enters and is pushed out
    Steps(30);
    // One enter from the first rest and one from the return to an allowed layer.
    EXPECT_EQ(log->Count("enter"), 2);
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.05f);
}

TEST_F(ContactsTest, TestResetForgetsLayerNamesGivenByContent) {
    Engine::LayerMask::SetLayerName(8, "player");
    // Layer 0 has a built-in name, so the reset has to restore "Default" and not merely clear what
    // was set.
    Engine::LayerMask::SetLayerName(0, "Renamed");
    // Runs the fixture's cycle by hand, as it happens between two tests. SetUp must follow,
    // because the framework calls TearDown once more after the test body.
    TearDown();
    SetUp();
    EXPECT_EQ(Engine::LayerMask::NameToLayer("player"), -1);
    EXPECT_EQ(Engine::LayerMask::LayerToName(8), "");
    EXPECT_EQ(Engine::LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(Engine::LayerMask::NameToLayer("UI"), 5);
}

}  // namespace
