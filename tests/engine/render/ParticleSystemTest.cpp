/*
 * Runs particle systems through their play states, emission, ageing and mesh building. Tests set
 * up a system, step the engine by a number of frames of known length and compare counts, times or
 * vertices with values worked out from frames times frame time. Settings come before Play where
 * they matter, since the duration is locked once a system plays. Loops over cases destroy the
 * object or reset the engine between rounds, so that particles and settings do not carry over.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "support/EngineFixture.h"

using Engine::ParticleSystem;

namespace {

class ParticleSystemTest : public TestSupport::EngineTest {
protected:
    ParticleSystem* Make(const std::string& name = "Sparks") {
        return Engine::GameObject::Create(name)->AddComponent<ParticleSystem>();
    }
    // Emission is added as a separate word, so plain "playing" means a running system whose
    // emission is switched off.
    static std::string StateOf(const ParticleSystem& s) {
        std::string state = s.IsPlaying() ? "playing" : s.IsPaused() ? "paused" : "stopped";
        if (s.IsEmitting()) state += " emitting";
        return state;
    }
};

}  // namespace

TEST_F(ParticleSystemTest, CallsMoveThroughTheStates) {
    // The empty string checks the state of a new system. "ep" shows that switching emission off
    // before Play holds through it, and "u" that pausing a stopped system does nothing.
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
    // Two frames of 0.25 s bring both systems to 0.5 s. The later Runner() calls pass no options,
    // and the times expected below need them to keep this frame length.
    Runner({.frameTime = 0.25f}).RunFrames(2);
    EXPECT_NEAR(once->PlaybackTime(), 0.5f, 1e-5f);
    looping->Pause();
    once->transform()->SetPosition({3, 1, 0});  // moving it keeps its state
    Runner().RunFrames(2);
    EXPECT_NEAR(looping->PlaybackTime(), 0.5f, 1e-5f);  // paused: time stands
    // Two more frames take it from 0.5 to 1.0 s, its full duration. Without a loop it stops there
    // and its time returns to 0.
    EXPECT_TRUE(once->IsStopped());
    EXPECT_EQ(once->PlaybackTime(), 0.0f);
    looping->Play();  // on from the pause
    Runner().RunFrames(3);
    EXPECT_TRUE(looping->IsEmitting());
    // It goes on from 0.5 s for three frames to 1.25 s and wraps at its duration of 1 s, leaving
    // 0.25 s.
    EXPECT_NEAR(looping->PlaybackTime(), 0.25f, 1e-5f);
    once->Play();  // from the start again
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_EQ(once->PlaybackTime(), 0.0f);
}

TEST_F(ParticleSystemTest, DurationChangesOnlyWhileStopped) {
    ParticleSystem* system = Make();
    // Zero is raised to the smallest allowed duration, so a cycle always has a length.
    system->SetDuration(0.0f);
    EXPECT_EQ(system->Duration(), ParticleSystem::kMinDuration);
    system->SetDuration(2.0f);
    system->Play();
    // The system is playing, so the call changes nothing and logs an error; the duration stays at
    // 2.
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
    // False keeps the call to this system alone. The child is therefore still playing when Stop,
    // which by default reaches the children, is called on a paused parent.
    parent->Pause(false);
    EXPECT_TRUE(parent->IsPaused());
    EXPECT_TRUE(child->IsPlaying());
    parent->Stop();
    EXPECT_TRUE(child->IsStopped());
}

namespace {

// Particles that stay where they are born and live long, so only the counts change.
ParticleSystem* Still(ParticleSystem* s) {
    // A lifetime of 100 s outlasts the longest emission case, 25 frames of 0.1 s. With the rate at
    // 0, only bursts and Emit create particles until a test sets a rate.
    s->SetStartSpeed(0.0f);
    s->SetStartLifetime(100.0f);
    s->SetRateOverTime(0.0f);
    return s;
}

}  // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateAndWithItsBursts) {
    struct Case {
        const char* name;
        float rate;
        std::vector<std::pair<float, int32_t>> bursts;
        float duration;
        bool loop;
        int32_t maxParticles;
        int32_t frames;  // of 0.1 s
        int32_t expected;
    };
    // A rate of 2.5 gives a quarter particle per frame, so the remainder must carry over: ten
    // frames make 2.5, and 2 are out. For the cycle of 1 s, 24 frames reach 2.4 s, with bursts at
    // 0, 0.5, 1, 1.5 and 2 s: 2 + 1 + 2 + 1 + 2 = 8.
    const Case cases[] = {
        {"rate", 10.0f, {}, 5.0f, true, 1000, 10, 10},
        {"fractional rate adds up", 2.5f, {}, 5.0f, true, 1000, 10, 2},
        {"burst at the start goes out with the play", 0.0f, {{0.0f, 5}}, 5.0f, true, 1000, 0, 5},
        {"burst later in the cycle", 0.0f, {{0.45f, 3}}, 5.0f, true, 1000, 4, 0},
        {"burst reached", 0.0f, {{0.45f, 3}}, 5.0f, true, 1000, 5, 3},
        {"bursts again each cycle", 0.0f, {{0.0f, 2}, {0.5f, 1}}, 1.0f, true, 1000, 24, 8},
        {"no second cycle without a loop", 0.0f, {{0.0f, 2}}, 1.0f, false, 1000, 25, 2},
        {"max particles", 100.0f, {{0.0f, 20}}, 5.0f, true, 12, 10, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* s = Still(Make());
        s->SetRateOverTime(c.rate);
        for (auto [time, count] : c.bursts) s->AddBurst(time, count);
        // Has to come before Play, because a playing system refuses a new duration.
        s->SetDuration(c.duration);
        s->SetLoop(c.loop);
        s->SetMaxParticles(c.maxParticles);
        s->Play();
        // With zero frames nothing is stepped, so the burst at time 0 must come from Play itself.
        Runner({.frameTime = 0.1f}).RunFrames(c.frames);
        EXPECT_EQ(s->ParticleCount(), c.expected);
        ResetEngine();
    }
}

TEST_F(ParticleSystemTest, ParticlesLiveTheirLifetimeThroughStopAndPauseUntilCleared) {
    ParticleSystem* s = Still(Make());
    // Two frames before Stop and two after bring the age to 0.4 s, still short of 0.5. The five
    // paused frames would end the particles if they counted; the single frame after them brings
    // the age to 0.5 s.
    s->SetStartLifetime(0.5f);
    s->Play();
    s->Emit(4);
    EXPECT_EQ(s->ParticleCount(), 4);
    Runner({.frameTime = 0.1f}).RunFrames(2);
    s->Stop();  // emission ends; what is alive plays out
    Runner().RunFrames(2);
    EXPECT_EQ(s->ParticleCount(), 4);
    // Pause follows at once with no frame between, so this adds nothing to the age.
    s->Play();
    s->Pause();
    Runner().RunFrames(5);  // a pause holds their age
    EXPECT_EQ(s->ParticleCount(), 4);
    s->Play();
    Runner().RunFrames(1);
    EXPECT_EQ(s->ParticleCount(), 0);
    s->Emit(3);
    s->Clear();
    EXPECT_EQ(s->ParticleCount(), 0);
    EXPECT_TRUE(s->IsPlaying());
    // A negative count is ignored and neither throws nor removes particles.
    s->Emit(-2);
    EXPECT_EQ(s->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto run = [&](int32_t seed) {
        ParticleSystem* s = Make();
        // The seed has to be set before Emit, where the random speeds, sizes, colours and
        // positions are drawn.
        s->SetRandomSeed(seed);
        s->SetStartSpeed(1.0f, 4.0f);
        s->SetStartSize(0.2f, 0.5f);
        s->SetStartColor(Engine::Color::Red(), Engine::Color::Blue());
        s->SetSphereShape(2.0f);
        s->Emit(20);
        Runner({.frameTime = 0.1f}).RunFrames(3);
        const Engine::Mesh& mesh = s->BuildMesh(Engine::Vector3::Right(), Engine::Vector3::Up());
        // Plain auto takes a copy, needed because the mesh belongs to the system that the next
        // line destroys.
        auto vertices = mesh.Vertices();
        Engine::Object::DestroyImmediate(s->gameObject());
        return vertices;
    };
    const auto first = run(7);
    // Twenty particles with four corners each.
    ASSERT_EQ(first.size(), 80u);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(ParticleSystemTest, ParticlesFallWithGravityAndFollowTheObjectOnlyInLocalSpace) {
    struct Case { Engine::ParticleSystemSimulationSpace space; float expectedX; };
    for (Case c : {Case{Engine::ParticleSystemSimulationSpace::Local, 10.0f},
                   Case{Engine::ParticleSystemSimulationSpace::World, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.space));
        ParticleSystem* s = Still(Make());
        s->SetSimulationSpace(c.space);
        // With radius and size at zero, the bounds shrink to the particle's own point, so their
        // centre is its position.
        s->SetSphereShape(0.0f);
        s->SetStartSize(0.0f);
        s->SetGravityModifier(1.0f);
        s->Play();
        s->Emit(1);
        Runner({.frameTime = 0.1f}).RunFrames(5);
        // The move comes after the last frame. Only particles kept in local space are carried
        // along to x = 10; those in world space stay at 0.
        s->transform()->SetPosition({10, 0, 0});
        const Engine::Bounds b = s->WorldBounds();
        EXPECT_NEAR(b.center.x, c.expectedX, 1e-4f);
        EXPECT_LT(b.center.y, -0.5f);
        EXPECT_NEAR(b.center.z, 0.0f, 1e-4f);
        ResetEngine();
    }
}

TEST_F(ParticleSystemTest, QuadsFadeTheirColourAndSizeOverTheirLife) {
    ParticleSystem* s = Still(Make());
    s->SetStartLifetime(1.0f);
    s->SetStartSize(2.0f);
    s->SetSphereShape(0.0f);
    s->SetColorOverLifetime(Engine::Color::White(), Engine::Color::Clear());
    s->SetSizeOverLifetime(1.0f, 0.0f);
    s->Play();
    s->Emit(1);
    Runner({.frameTime = 0.25f}).RunFrames(2);  // half its life
    // With Right and Up as the axes the quad lies in the xy plane, so its width can be read as the
    // x difference of two opposite corners.
    const Engine::Mesh& mesh = s->BuildMesh(Engine::Vector3::Right(), Engine::Vector3::Up());
    ASSERT_EQ(mesh.Vertices().size(), 4u);
    EXPECT_EQ(mesh.GetTriangles().size(), 6u);
    EXPECT_NEAR(mesh.Vertices()[2].x - mesh.Vertices()[0].x, 1.0f, 1e-4f);  // half of 2
    // Alpha fades from 1 to 0, so half way it is 127.5 of 255; the tolerance of 1 allows either
    // rounding.
    EXPECT_NEAR(mesh.Colors()[0].a, 128, 1);
}
