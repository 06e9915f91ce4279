/*
 * Checks which sounds a motorcycle plays on impacts and while it brakes at speed. Collisions and
 * physics steps are passed to the bike by direct calls, without running frames, so a started clip
 * is still playing when it is checked. Impact strength chooses between "Hit" and "Crash", and a
 * remote player's copy leaves strong impacts alone. The drift sound is a single loop that is
 * paused and resumed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/netcode/NetworkView.h"
#include "game/vehicles/IWheel.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "tavro/core/audio/AudioControllerBase.h"
#include "tavro/core/audio/AudioFixture.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/localization/LocalizationStorage.h"

using namespace Engine;
using Game::Scripts::Netcode::NetworkView;
using Game::Scripts::Vehicles::SplinePlayerMotorcycle;
using Game::Scripts::Vehicles::VehicleConfigBase;
using Tavro::Audio::AudioControllerBase;

namespace {

// Choosing a language does nothing here, so the manager runs with just the sounds that SetUp adds.
class SilentStorage : public Tavro::Localization::LocalizationStorage {
public:
    void InitLanguage() override {}
    void InitLanguage(Language) override {}
};

// The audio engine on the loopback device with "Hit", "Crash" and "drift" found by name, and a floating bike
// without wheels.
class MotorcycleSoundsTest : public TavroTests::FrameworkAudioTest {
protected:
    void SetUp() override {
        FrameworkAudioTest::SetUp();
        Tavro::LocalizationManager::ResetForTests();
        Tavro::LocalizationManager::Initialize(std::make_unique<SilentStorage>(), Languages::Language::English);
        // The bike asks for its sounds by these names, so the spelling and case must match its
        // code.
        for (const char* name : {"Hit", "Crash", "drift"}) Tavro::LocalizationManager::AddSound(Clip(2.0f, name), false);
        Application::BuildScope scope;
        auto* go = GameObject::Create("Bike");
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        view = go->AddComponent<NetworkView>();
        bike = go->AddComponent<SplinePlayerMotorcycle>();
        bike->m_config = &config;
        bike->m_rigidbody = rb;
        bike->m_networkView = view;
    }
    void TearDown() override {
        // The room flag is static and would otherwise carry over into the next test, as would the
        // manager's sounds.
        NetworkView::SetInRoom(false);
        Tavro::LocalizationManager::ResetForTests();
        FrameworkAudioTest::TearDown();
    }
    // The impulse lies along one axis, so its magnitude is the number given. The collision carries
    // no bodies or contacts.
    void Hit(float impulse) { bike->OnCollisionEnter(Collision(nullptr, nullptr, {impulse, 0, 0}, {}, {})); }
    static bool Playing(const char* name) { return AudioControllerBase::IsSoundPlaying(name); }
    // The drift loop is on and not paused.
    static bool Drifting() {
        auto sound = AudioControllerBase::GetGroup(0).GetPlaying("drift");
        // A paused loop can still be found by name, so finding it is not enough to say that it
        // sounds.
        return !sound.IsEmpty() && !sound.IsPaused();
    }

    VehicleConfigBase config;
    SplinePlayerMotorcycle* bike = nullptr;
    NetworkView* view = nullptr;
};

TEST_F(MotorcycleSoundsTest, ALightHitPlaysHitAndACrashPlaysCrash) {
    // The limit itself still counts as a light hit; only a larger impulse crashes.
    Hit(2000.0f);
    EXPECT_TRUE(Playing("Hit"));
    EXPECT_FALSE(Playing("Crash"));
    Hit(2001.0f);
    EXPECT_TRUE(Playing("Crash"));
}

TEST_F(MotorcycleSoundsTest, ARemoteCopyIgnoresAStrongImpactButPlaysALightHit) {
    NetworkView::SetInRoom(true);
    // In a room and not owned: both are needed to make this bike a remote copy.
    view->SetIsMine(false);
    // The strong impact comes first, because a "Hit" from the light one would still be playing and
    // hide a wrong result.
    Hit(5000.0f);
    EXPECT_FALSE(Playing("Crash"));
    EXPECT_FALSE(Playing("Hit"));
    Hit(100.0f);
    EXPECT_TRUE(Playing("Hit"));
}

TEST_F(MotorcycleSoundsTest, TheDriftLoopStartsOnceAndPausesOnReleaseAndOnAnImpact) {
    // Fast enough to drift, with full brake below, so the missing ground contact is the only thing
    // that keeps the loop silent.
    bike->m_rigidbody->SetVelocity({0, 0, 20.0f});
    bike->SetBrake(1.0f);
    bike->UpdatePhysics(0.02f);  // reads the speed; no wheel is grounded yet
    EXPECT_FALSE(Drifting());
    // Braking on the ground: a fake grounded wheel is the only way to ground a wheelless bike.
    struct Ground : Behaviour, Game::Scripts::Vehicles::IWheel {
        bool enabled() const override { return true; }
        void SetEnabled(bool) override {}
        // Behaviour already has these accessors, but they do not implement the ones of IWheel, so
        // they are forwarded by hand; otherwise the struct would stay abstract.
        Engine::Transform* transform() const override { return Component::transform(); }
        Engine::GameObject* gameObject() const override { return Component::gameObject(); }
        Engine::WheelCollider* collider() const override { return nullptr; }
        float Radius() const override { return 0.3f; }
        float Circumference() const override { return 1.9f; }
        float Mass() const override { return 1.0f; }
        float AngularVelocity() const override { return 0.0f; }
        float SteerAngle() const override { return 0.0f; }
        float RPM() const override { return 0.0f; }
        float TurnInfluence() const override { return 0.0f; }
        float BrakeInfluence() const override { return 0.0f; }
        // The one answer that matters to the test. The zero influences, speeds and empty actions
        // keep the wheel from adding forces.
        bool IsGrounded() const override { return true; }
        bool IsMotored() const override { return false; }
        void ApplyTorque(float) override {}
        void ApplyBrake(float) override {}
        void Steer(float) override {}
        void UpdateWheel(float) override {}
        void Spin(float) override {}
        void Roll(float) override {}
    };
    {
        Application::BuildScope scope;
        bike->m_wheels.emplace_back(bike->gameObject()->AddComponent<Ground>());
    }
    bike->UpdatePhysics(0.02f);
    EXPECT_TRUE(Drifting());
    bike->UpdatePhysics(0.02f);
    // A second braking step must keep the running loop and not start another on top of it.
    EXPECT_EQ(AudioControllerBase::GetGroup(0).GetAllPlaying().size(), 1u);

    bike->SetBrake(0.0f);
    bike->UpdatePhysics(0.02f);
    EXPECT_FALSE(Drifting());
    bike->SetBrake(1.0f);
    bike->UpdatePhysics(0.02f);
    EXPECT_TRUE(Drifting());
    // Still one instance after release and new braking: the paused loop was taken up again.
    EXPECT_EQ(AudioControllerBase::GetGroup(0).GetAllPlaying().size(), 1u);
    // A light impact is enough to pause the loop, even with the brake still held.
    Hit(10.0f);
    EXPECT_FALSE(Drifting());
}

}  // namespace
