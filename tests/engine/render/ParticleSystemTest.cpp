#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

using Engine::ParticleSystem;

namespace {

class ParticleSystemTest : public TestSupport::EngineTest {
protected:
    ParticleSystem* Make(const std::string& name = "Sparks") {
        return Engine::GameObject::Create(name)->AddComponent<ParticleSystem>();
    }
    static std::string StateOf(const ParticleSystem& s) {
        std::string state = s.IsPlaying() ? "playing" : s.IsPaused() ? "paused" : "stopped";
        if (s.IsEmitting()) state += " emitting";
        return state;
    }
};

}  // namespace

TEST_F(ParticleSystemTest, CallsMoveThroughTheStates) {
    struct Case { const char* calls; const char* state; };
    // p play, s stop, u pause, c clear, e emission off, E emission on
    for (Case c : {Case{"", "stopped"}, Case{"p", "playing emitting"}, Case{"pp", "playing emitting"},
                   Case{"pu", "paused"}, Case{"pup", "playing emitting"}, Case{"ps", "stopped"},
                   Case{"pus", "stopped"}, Case{"u", "stopped"}, Case{"pc", "playing emitting"},
                   Case{"puc", "paused"}, Case{"pe", "playing"}, Case{"peE", "playing emitting"},
                   Case{"ep", "playing"}, Case{"pes", "stopped"}}) {
        SCOPED_TRACE(c.calls);
        ParticleSystem* system = Make();
        for (char call : std::string(c.calls)) {
            switch (call) {
                case 'p': system->Play(); break;
                case 's': system->Stop(); break;
                case 'u': system->Pause(); break;
                case 'c': system->Clear(); break;
                case 'e': system->SetEmissionEnabled(false); break;
                case 'E': system->SetEmissionEnabled(true); break;
            }
        }
        EXPECT_EQ(StateOf(*system), c.state);
        Engine::Object::DestroyImmediate(system->gameObject());
    }
}

TEST_F(ParticleSystemTest, PlaysForItsDurationAndLoopsOrStops) {
    Engine::Time::SetFixedDeltaTime(0.1f);
    ParticleSystem* once = Make("once");
    once->SetLoop(false);
    once->SetDuration(1.0f);
    ParticleSystem* looping = Make("looping");
    looping->SetDuration(1.0f);
    once->Play();
    looping->Play();
    Runner({.frameTime = 0.25f}).RunFrames(2);
    EXPECT_NEAR(once->PlaybackTime(), 0.5f, 1e-5f);
    looping->Pause();
    once->transform()->SetPosition({3, 1, 0});  // moving it keeps its state
    Runner().RunFrames(2);
    EXPECT_NEAR(looping->PlaybackTime(), 0.5f, 1e-5f);  // paused: time stands
    EXPECT_TRUE(once->IsStopped());
    EXPECT_EQ(once->PlaybackTime(), 0.0f);
    looping->Play();  // on from the pause
    Runner().RunFrames(3);
    EXPECT_TRUE(looping->IsEmitting());
    EXPECT_NEAR(looping->PlaybackTime(), 0.25f, 1e-5f);
    once->Play();  // from the start again
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_EQ(once->PlaybackTime(), 0.0f);
}

TEST_F(ParticleSystemTest, DurationChangesOnlyWhileStopped) {
    ParticleSystem* system = Make();
    system->SetDuration(0.0f);
    EXPECT_EQ(system->Duration(), ParticleSystem::kMinDuration);
    system->SetDuration(2.0f);
    system->Play();
    system->SetDuration(4.0f);
    EXPECT_EQ(system->Duration(), 2.0f);
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Error, "only while stopped"));
}

TEST_F(ParticleSystemTest, CallsReachTheChildSystemsUnlessAskedNot) {
    ParticleSystem* parent = Make("parent");
    auto* childObject = Engine::GameObject::Create("child");
    childObject->transform()->SetParent(parent->transform());
    ParticleSystem* child = childObject->AddComponent<ParticleSystem>();
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    parent->Pause(false);
    EXPECT_TRUE(parent->IsPaused());
    EXPECT_TRUE(child->IsPlaying());
    parent->Stop();
    EXPECT_TRUE(child->IsStopped());
}
