/*
 * Builds small physics scenes and keeps a log of the contact events in them. The fixture makes a
 * static ground and dynamic boxes from ordinary game objects and components, then advances the
 * world in fixed steps of 0.02 s, so a test can work out its expected values by hand. The recorder
 * is attached to an object under test, and its handlers append to one list in the order of
 * arrival, which the test reads after stepping.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace TestSupport {

// Writes down every contact and trigger event its object receives.
class ContactRecorder : public Engine::Behaviour {
public:
    struct Entry {
        std::string kind;   // "enter", "stay", "exit", "trigger-enter", "trigger-exit"
        std::string other;  // the other collider's object name
        Engine::Vector3 impulse;
        int contacts = 0;
    };
    std::vector<Entry> entries;

    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& e : entries) n += e.kind == kind ? 1 : 0;
        return n;
    }
    void OnCollisionEnter(const Engine::Collision& c) override { Add("enter", c); }
    void OnCollisionStay(const Engine::Collision& c) override { Add("stay", c); }
    void OnCollisionExit(const Engine::Collision& c) override { Add("exit", c); }
    void OnTriggerEnter(Engine::Collider* other) override { entries.push_back({"trigger-enter", NameOf(other), {}, 0}); }
    void OnTriggerExit(Engine::Collider* other) override { entries.push_back({"trigger-exit", NameOf(other), {}, 0}); }

private:
    // A null collider is logged as "<null>", so the event still counts instead of crashing the
    // recorder.
    static std::string NameOf(Engine::Collider* c) { return c ? c->gameObject()->Name() : "<null>"; }
    void Add(const char* kind, const Engine::Collision& c) {
        entries.push_back({kind, NameOf(c.collider()), c.impulse(), c.contactCount()});
    }
};

class PhysicsTest : public EngineTest {
protected:
    static constexpr float kDt = 0.02f;

    // A static box whose top face is at y = 0.
    Engine::GameObject* Ground(const char* name = "ground") {
        auto* go = Engine::GameObject::Create(name);
        // The box is 1 high, so a centre at -0.5 puts its top at 0; without a Rigidbody it stays
        // static.
        go->transform()->SetPosition({0, -0.5f, 0});
        go->AddComponent<Engine::BoxCollider>()->SetSize({40, 1, 40});
        return go;
    }
    // A dynamic unit box.
    Engine::Rigidbody* Box(const Engine::Vector3& position, const char* name = "box", float mass = 1.0f) {
        auto* go = Engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<Engine::BoxCollider>();
        auto* rb = go->AddComponent<Engine::Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    // Simulated time is n * kDt, so 50 steps make one second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Physics::Simulate(kDt);
    }
};

}  // namespace TestSupport
