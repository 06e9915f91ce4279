/*
 * Runs a particle effect on the CPU: a playback clock decides when particles are born, a step per
 * frame ages and moves them, and a mesh builder turns them into camera-facing quads. Update steps
 * the live particles first and then walks the cycle time, which feeds EmitOverCycle, Emit and
 * EmitOne. The particle vector they share stays in birth order. Enabled systems register in one
 * list, where the render pipeline finds them, asks WorldBounds for culling and then calls
 * BuildMesh.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"

namespace Engine {
namespace {
EnabledList<ParticleSystem>& EnabledSystems() {
    static EnabledList<ParticleSystem> list;
    return list;
}
}  // namespace

// The body runs before the members are destroyed, so the backend still gets a live mesh to forget.
// Without the Remove, the list could keep a pointer to a dead system.
ParticleSystem::~ParticleSystem() {
    EnabledSystems().Remove(this);
    if (mesh_) RenderPipeline::Backend().Release(mesh_.get());
}

void ParticleSystem::OnEnable() { EnabledSystems().Add(this); }
void ParticleSystem::OnDisable() { EnabledSystems().Remove(this); }
const std::vector<ParticleSystem*>& ParticleSystem::AllSystems() { return EnabledSystems().Items(); }

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        // Only a stopped system is rewound; a paused one keeps its time and owed fraction. The
        // debt has to be cleared here, since Stop leaves it as it was.
        if (s.state_ == State::Stopped) {
            s.time_ = 0.0f;
            s.emitDebt_ = 0.0f;
            // Bursts at the very start go out with the play, not a frame later.
            if (s.emissionEnabled_)
                for (const Burst& b : s.bursts_)
                    if (b.time <= 0.0f) s.Emit(b.count);
        }
        s.state_ = State::Playing;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        s.state_ = State::Stopped;
        s.time_ = 0.0f;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        // A stopped system is left alone: paused, it would freeze its remaining particles, and the
        // next Play would resume instead of starting over.
        if (s.state_ == State::Playing) s.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::SetDuration(float seconds) {
    // A shorter duration in mid-cycle could leave time_ past the end and make the step in Update
    // negative: at time 4, a change from 5 to 3 would give -1.
    if (state_ != State::Stopped) {
        Log::Error("ParticleSystem: the duration can change only while stopped; kept " + std::to_string(duration_),
                   this);
        return;
    }
    duration_ = std::isfinite(seconds) && seconds > kMinDuration ? seconds : kMinDuration;
}

void ParticleSystem::SetRateOverTime(float perSecond) { rateOverTime_ = Mathf::NonNegative(perSecond); }

void ParticleSystem::AddBurst(float time, int32_t count) {
    bursts_.push_back({std::isfinite(time) ? std::max(time, 0.0f) : 0.0f, std::max(count, 0)});
}

void ParticleSystem::SetMaxParticles(int32_t count) {
    maxParticles_ = std::max(count, 0);
    // Cutting from the back drops the youngest, as new particles are appended and Simulate keeps
    // their order.
    if (particles_.size() > static_cast<size_t>(maxParticles_)) particles_.resize(static_cast<size_t>(maxParticles_));
}

void ParticleSystem::SetStartLifetime(float min, float max) {
    lifetime_ = {Mathf::NonNegative(min), Mathf::NonNegative(max)};
}
void ParticleSystem::SetStartSpeed(float min, float max) {
    speed_ = {std::isfinite(min) ? min : 0.0f, std::isfinite(max) ? max : 0.0f};
}
void ParticleSystem::SetStartSize(float min, float max) {
    size_ = {Mathf::NonNegative(min), Mathf::NonNegative(max)};
}
void ParticleSystem::SetStartColor(const Engine::Color& a, const Engine::Color& b) {
    startColorA_ = a;
    startColorB_ = b;
}

void ParticleSystem::SetConeShape(float angle, float radius) {
    shape_ = ParticleSystemShapeType::Cone;
    coneAngle_ = std::isfinite(angle) ? std::clamp(angle, 0.0f, 90.0f) : 0.0f;
    shapeRadius_ = Mathf::NonNegative(radius);
}

void ParticleSystem::SetSphereShape(float radius) {
    shape_ = ParticleSystemShapeType::Sphere;
    shapeRadius_ = Mathf::NonNegative(radius);
}

void ParticleSystem::SetColorOverLifetime(const Engine::Color& start, const Engine::Color& end) {
    colorStart_ = start;
    colorEnd_ = end;
}

void ParticleSystem::SetSizeOverLifetime(float start, float end) {
    sizeStart_ = Mathf::NonNegative(start);
    sizeEnd_ = Mathf::NonNegative(end);
}

float ParticleSystem::Pick(const Range& range) {
    // A constant draws no random number, so turning one into a range shifts the values that follow
    // for the same seed.
    return range.min == range.max ? range.min : random_.Range(range.min, range.max);
}

void ParticleSystem::Emit(int32_t count) {
    const auto room = static_cast<int64_t>(maxParticles_) - static_cast<int64_t>(particles_.size());
    const auto n = std::clamp<int64_t>(count, 0, std::max<int64_t>(room, 0));
    for (int64_t i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    Particle p;
    Vector3 local;
    Vector3 direction;
    if (shape_ == ParticleSystemShapeType::Sphere) {
        local = random_.InsideUnitSphere() * shapeRadius_;
        // A point almost at the centre, as with radius 0, gives no usable direction, so a random
        // one is drawn.
        direction = local.SqrMagnitude() > 1e-12f ? local.Normalized() : random_.OnUnitSphere();
    } else {
        // A point on the disc, leaving at an angle that grows toward the rim (a cone of coneAngle_).
        const Vector2 disc = random_.InsideUnitCircle();
        local = Vector3(disc.x, disc.y, 0.0f) * shapeRadius_;
        // The slope comes from the unit disc, not from the scaled point, so a cone of radius 0
        // still spreads. At 25 degrees the tangent is about 0.47: a particle at the rim leaves at
        // 25 degrees, one halfway out at about 13.
        const float spread = std::tan(coneAngle_ * Mathf::Deg2Rad);
        const Vector3 d{disc.x * spread, disc.y * spread, 1.0f};
        direction = d.Normalized();
    }
    // The order of the draws (shape, speed, lifetime, size, colour) is part of what a seed means;
    // moving a line changes the particles it gives.
    const float speed = Pick(speed_);
    p.lifetime = Pick(lifetime_);
    p.size = Pick(size_);
    const float t = random_.Value();
    p.color = Engine::Color::LerpUnclamped(startColorA_, startColorB_, t);
    if (space_ == ParticleSystemSimulationSpace::World) {
        const Transform* tr = transform();
        p.position = tr->TransformPoint(local);
        p.velocity = tr->TransformDirection(direction) * speed;
    } else {
        p.position = local;
        p.velocity = direction * speed;
    }
    // A particle born dead would never show; it is dropped by the next step.
    particles_.push_back(p);
}

// Rate emission and bursts for the cycle time from (excluded) to (included); from > to never happens.
void ParticleSystem::EmitOverCycle(float from, float to) {
    // Carries the fraction from frame to frame. At 10 a second and frames of 0.016 s each adds
    // 0.16; the seventh reaches 1.12, emits one particle and keeps 0.12.
    emitDebt_ += rateOverTime_ * (to - from);
    if (emitDebt_ >= 1.0f) {
        const float whole = std::floor(emitDebt_);
        emitDebt_ -= whole;
        Emit(static_cast<int32_t>(std::min(whole, 1.0e6f)));
    }
    // The start is excluded because Play and the wrap in Update already send out the bursts at 0,
    // and a burst exactly on a step's end must not fire again in the next step.
    for (const Burst& b : bursts_)
        if (b.time > from && b.time <= to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f || particles_.empty()) return;
    Vector3 gravity = Physics::Gravity() * gravityModifier_;
    if (space_ == ParticleSystemSimulationSpace::Local) gravity = transform()->InverseTransformDirection(gravity);
    // Compacts in place: kept never passes the particle being read, so survivors only overwrite
    // slots already visited.
    size_t kept = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        particles_[kept++] = p;
    }
    particles_.resize(kept);
}

void ParticleSystem::Update() {
    if (state_ == State::Paused) return;
    const float dt = Engine::Time::DeltaTime();
    // Runs before the emission, so new particles are first drawn where they were born, and before
    // the state check, so those of a stopped system live out their time.
    Simulate(dt);
    if (state_ != State::Playing) return;
    float remaining = dt;
    // A long frame may cross the end of more than one cycle.
    while (remaining > 0.0f) {
        // Steps end at the cycle's end. With a duration of 2, time 1.9 and a frame of 0.3, the
        // first step is 0.1 and the second covers 0.2 of the new cycle.
        const float step = std::min(remaining, duration_ - time_);
        if (emissionEnabled_) EmitOverCycle(time_, time_ + step);
        time_ += step;
        remaining -= step;
        if (time_ < duration_) break;
        if (!loop_) {
            state_ = State::Stopped;
            time_ = 0.0f;
            return;
        }
        time_ = 0.0f;
        // Bursts at the start of the new cycle.
        if (emissionEnabled_)
            for (const Burst& b : bursts_)
                if (b.time <= 0.0f) Emit(b.count);
    }
}

Engine::Bounds ParticleSystem::WorldBounds() const {
    const Transform* tr = transform();
    if (particles_.empty()) return {tr->Position(), Vector3::Zero()};
    const bool local = space_ == ParticleSystemSimulationSpace::Local;
    const Matrix4x4 m = tr->LocalToWorldMatrix();
    float maxSize = 0.0f;
    Vector3 lo = local ? m.MultiplyPoint3x4(particles_.front().position) : particles_.front().position;
    Vector3 hi = lo;
    for (const Particle& p : particles_) {
        const Vector3 w = local ? m.MultiplyPoint3x4(p.position) : p.position;
        lo = Vector3::Min(lo, w);
        hi = Vector3::Max(hi, w);
        maxSize = std::max(maxSize, p.size);
    }
    // The larger end of the size fade bounds every size between. A particle of size 2 with no fade
    // pads by 1.42, just over the true half diagonal of 1.414, however the quad is turned.
    const float half = maxSize * std::max(sizeStart_, sizeEnd_) * 0.5f * 1.42f;  // a quad's half diagonal
    const Vector3 pad{half, half, half};
    return Bounds::FromMinMax(lo - pad, hi + pad);
}

// Vertices come out in world space in both simulation spaces, so the mesh must be drawn with an
// identity model matrix. The next call overwrites the same mesh, so one camera has to draw it
// before another builds it.
const Mesh& ParticleSystem::BuildMesh(const Vector3& cameraRight, const Vector3& cameraUp) {
    if (!mesh_) mesh_ = std::make_unique<Mesh>(gameObject()->Name() + " particles");
    const size_t n = particles_.size();
    vertices_.resize(n * 4);
    colors_.resize(n * 4);
    uv_.resize(n * 4);
    triangles_.resize(n * 6);
    const bool local = space_ == ParticleSystemSimulationSpace::Local;
    const Matrix4x4 m = transform()->LocalToWorldMatrix();
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = particles_[i];
        // Stays within 0 to 1, as Simulate removes particles that reach their lifetime; a lifetime
        // of 0 counts as fully aged instead of dividing by zero.
        const float life = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
        const float half = p.size * Mathf::LerpUnclamped(sizeStart_, sizeEnd_, life) * 0.5f;
        const Color32 color = p.color * Engine::Color::LerpUnclamped(colorStart_, colorEnd_, life);
        const Vector3 c = local ? m.MultiplyPoint3x4(p.position) : p.position;
        const Vector3 r = cameraRight * half;
        const Vector3 u = cameraUp * half;
        const size_t v = i * 4;
        // Clockwise seen from the camera: bottom-left, top-left, top-right, bottom-right.
        vertices_[v + 0] = c - r - u;
        vertices_[v + 1] = c - r + u;
        vertices_[v + 2] = c + r + u;
        vertices_[v + 3] = c + r - u;
        uv_[v + 0] = {0.0f, 0.0f};
        uv_[v + 1] = {0.0f, 1.0f};
        uv_[v + 2] = {1.0f, 1.0f};
        uv_[v + 3] = {1.0f, 0.0f};
        for (size_t k = 0; k < 4; ++k) colors_[v + k] = color;
        // Each particle owns four vertices and six indices: the second starts at vertex 4 and gets
        // 4, 5, 6 and 4, 6, 7.
        const auto base = static_cast<int32_t>(v);
        int32_t* t = &triangles_[i * 6];
        t[0] = base;
        t[1] = base + 1;
        t[2] = base + 2;
        t[3] = base;
        t[4] = base + 2;
        t[5] = base + 3;
    }
    // The mesh copies the buffers into its own storage, and they stay here for the next frame.
    mesh_->SetVertices(std::span<const Vector3>(vertices_));
    mesh_->SetColors(std::span<const Color32>(colors_));
    mesh_->SetUV(std::span<const Vector2>(uv_));
    mesh_->SetTriangles(std::span<const int32_t>(triangles_));
    return *mesh_;
}

}  // namespace Engine
