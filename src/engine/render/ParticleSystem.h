#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace Engine {

class Material;

enum class ParticleSystemShapeType : int32_t { Cone = 0, Sphere = 1 };
enum class ParticleSystemSimulationSpace : int32_t { Local = 0, World = 1 };

// A particle effect. It plays for Duration() seconds of scaled time, from the start again when it loops, and
// otherwise stops by itself at the end. While playing with emission on it emits RateOverTime() particles a
// second plus its bursts; Emit() adds particles at once. Live particles move on (also once stopped) until
// their lifetime ends or Clear(); a pause holds them. The calls taking withChildren also reach the particle
// systems below its object. Random start values come from its own generator (SetRandomSeed), so a run is
// repeatable. The pipeline draws the live particles as camera-facing quads with its material.
class ParticleSystem : public Behaviour {
public:
    static constexpr float kMinDuration = 0.05f;

    ~ParticleSystem() override;

    void Play(bool withChildren = true);     // from the start, or on from a pause; nothing while playing
    void Stop(bool withChildren = true);     // back to the start, not emitting; live particles play out
    void Pause(bool withChildren = true);    // keeps its time and particles; only while playing
    void Clear(bool withChildren = true);    // removes the live particles; the state stays
    // Emits count particles now, whatever the state (clamped to the room below MaxParticles()).
    void Emit(int32_t count);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    // Playing with its emission on.
    bool IsEmitting() const { return IsPlaying() && emissionEnabled_; }
    float PlaybackTime() const { return time_; }  // seconds into the current cycle
    int32_t ParticleCount() const { return static_cast<int32_t>(particles_.size()); }

    bool EmissionEnabled() const { return emissionEnabled_; }
    void SetEmissionEnabled(bool value) { emissionEnabled_ = value; }
    float Duration() const { return duration_; }
    // Only while stopped (an error is logged otherwise and the duration kept); at least kMinDuration.
    void SetDuration(float seconds);
    bool Loop() const { return loop_; }
    void SetLoop(bool value) { loop_ = value; }

    // Particles a second while emitting; NaN and negative values become 0.
    float RateOverTime() const { return rateOverTime_; }
    void SetRateOverTime(float perSecond);
    // count particles when the cycle passes time (seconds into it); each cycle of a loop again.
    void AddBurst(float time, int32_t count);
    void ClearBursts() { bursts_.clear(); }
    int32_t MaxParticles() const { return maxParticles_; }
    void SetMaxParticles(int32_t count);  // negative values become 0; live particles beyond it go

    // Start values: a constant, or uniform between the two (either order).
    void SetStartLifetime(float seconds) { SetStartLifetime(seconds, seconds); }
    void SetStartLifetime(float min, float max);  // seconds; NaN and negative values become 0
    void SetStartSpeed(float speed) { SetStartSpeed(speed, speed); }
    void SetStartSpeed(float min, float max);  // world units a second along the shape's direction
    void SetStartSize(float size) { SetStartSize(size, size); }
    void SetStartSize(float min, float max);  // the quad's side in world units; NaN and negative become 0
    void SetStartColor(const Engine::Color& color) { SetStartColor(color, color); }
    void SetStartColor(const Engine::Color& a, const Engine::Color& b);  // each channel between the two
    // Times the physics gravity, pulling the particles while they live.
    float GravityModifier() const { return gravityModifier_; }
    void SetGravityModifier(float modifier) { gravityModifier_ = modifier; }

    // Cone: particles leave a disc of the radius at the object, spreading up to angle degrees from its forward
    // axis. Sphere: they leave points inside the radius, moving outward.
    ParticleSystemShapeType ShapeType() const { return shape_; }
    void SetConeShape(float angle, float radius);
    void SetSphereShape(float radius);

    // Fades over each particle's life: colour and size times start at birth, times end at death.
    void SetColorOverLifetime(const Engine::Color& start, const Engine::Color& end);
    void SetSizeOverLifetime(float start, float end);

    // World: particles stay where they were emitted when the object moves. Local: they move with it.
    ParticleSystemSimulationSpace SimulationSpace() const { return space_; }
    void SetSimulationSpace(ParticleSystemSimulationSpace space) { space_ = space; }

    // Null draws with a shared white material of the particles shader.
    Material* GetMaterial() const { return material_.get(); }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // Restarts its generator: the same seed and calls give the same particles.
    void SetRandomSeed(int32_t seed) { random_.InitState(seed); }

    // The world box around the live particles (their size included).
    Engine::Bounds WorldBounds() const;
    // The live particles as quads facing a camera whose right and up axes are given: one per particle, vertex
    // colour its colour. The mesh is reused from frame to frame.
    const Mesh& BuildMesh(const Vector3& cameraRight, const Vector3& cameraUp);
    // The enabled systems on active objects.
    static const std::vector<ParticleSystem*>& AllSystems();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        Engine::Color color;
    };
    struct Burst {
        float time = 0.0f;
        int32_t count = 0;
    };
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
    };
    template <class Fn>
    void ForEach(bool withChildren, Fn fn);
    void Simulate(float dt);
    void EmitOne();
    void EmitOverCycle(float from, float to);
    float Pick(const Range& range);

    State state_ = State::Stopped;
    float time_ = 0.0f;
    float duration_ = 5.0f;  // seconds
    bool loop_ = true;
    bool emissionEnabled_ = true;

    float rateOverTime_ = 10.0f;  // particles a second
    float emitDebt_ = 0.0f;       // fraction of a particle owed by the rate
    std::vector<Burst> bursts_;
    int32_t maxParticles_ = 1000;
    Range lifetime_{5.0f, 5.0f};  // seconds
    Range speed_{5.0f, 5.0f};
    Range size_{1.0f, 1.0f};
    Engine::Color startColorA_ = Engine::Color::White();
    Engine::Color startColorB_ = Engine::Color::White();
    float gravityModifier_ = 0.0f;
    ParticleSystemShapeType shape_ = ParticleSystemShapeType::Cone;
    float coneAngle_ = 25.0f;  // degrees
    float shapeRadius_ = 1.0f;
    Engine::Color colorStart_ = Engine::Color::White();
    Engine::Color colorEnd_ = Engine::Color::White();
    float sizeStart_ = 1.0f;
    float sizeEnd_ = 1.0f;
    ParticleSystemSimulationSpace space_ = ParticleSystemSimulationSpace::Local;
    std::shared_ptr<Material> material_;
    Engine::Random random_;

    std::vector<Particle> particles_;
    std::unique_ptr<Mesh> mesh_;
    // The mesh's buffers, kept so each frame refills them without allocating.
    std::vector<Vector3> vertices_;
    std::vector<Color32> colors_;
    std::vector<Vector2> uv_;
    std::vector<int32_t> triangles_;
};

}  // namespace Engine
