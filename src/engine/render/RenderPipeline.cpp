/*
 * Turns the enabled cameras, lights, renderers and particle systems into backend calls once per
 * frame. EnsureHooked ties RenderFrame to the frame loop; it draws one shadow map, then each
 * camera in depth order through DrawView, then the interface. DrawView fills the lighting,
 * collects the visible items into an opaque and a transparent list and draws them with the sky in
 * between. All of it shares the single PipelineState, so order matters: ShadowPass sets what
 * FillLighting reads, and the light list must be filled before LightMask can number its bits.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LazyFrameHook.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/debug/GizmosInternal.h"
#include "engine/debug/ImGuiLayer.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasRenderer.h"

namespace Engine {

// The uses below of the light list, the camera list and the camera callbacks all go through here.
struct RenderPipelineAccess {
    static const std::vector<Light*>& Lights() { return Light::Listed(); }
    static const std::vector<Camera*>& Cameras() { return Camera::Listed(); }
    static void RaisePreRender(Camera* c) { Camera::RaisePreRender(c); }
    static void RaisePostRender(Camera* c) { Camera::RaisePostRender(c); }
    static void ForgetListeners() { Camera::ForgetListeners(); }
};

namespace {
using Access = RenderPipelineAccess;
constexpr int32_t kTransparentQueue = 2500;

// Lives for one view only: the raw pointers are collected and drawn within the same DrawView, and
// Collect clears the lists before it fills them again.
struct DrawItem {
    float distance = 0.0f;  // squared, bounds centre to camera
    int32_t queue = 0;
    int32_t sortingOrder = 0;
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;
    int32_t submesh = 0;
    const Renderer* renderer = nullptr;  // null: particles, drawn where they are
    Bounds bounds;
};

struct PointLight {
    float distance = 0.0f;  // squared, to the camera
    int32_t order = 0;      // in the enabled list, for ties
    const Light* light = nullptr;
};

// The backend is never null: it starts as the null backend, and SetBackend puts that back when
// given nothing, so callers dereference it without a check.
struct PipelineState {
    std::unique_ptr<RenderBackend> backend = std::make_unique<NullRenderBackend>();
    RenderStats stats;
    // Counts for the frame in progress; they are copied to stats at its end, so LastFrameStats
    // does not show a half-counted frame.
    RenderStats current;
    // Scratch kept between frames so a frame allocates nothing once warm.
    std::vector<Ref<Camera>> cameras;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    std::vector<PointLight> pointLights;
    std::vector<const Renderer*> casters;
    LightingSetup lighting;
    // True only when this frame's shadow map was drawn; shadowMatrix may be an older one while it
    // is false.
    bool shadowPass = false;
    Matrix4x4 shadowMatrix;
    std::shared_ptr<Material> particleMaterial;
};
PipelineState& S() {
    static PipelineState s;
    return s;
}

// Weights the channels by how bright the eye sees them. A pure blue light at intensity 5 scores
// 0.57 and loses to a white one at intensity 1, which scores 1.
float Brightness(const Light& light) {
    const Color c = light.Color();
    return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) * light.Intensity();
}

LightData ToData(const Light& light) {
    const Transform* t = light.transform();
    const Color c = light.Color() * light.Intensity();
    return {light.Type(), {c.r, c.g, c.b, 1.0f}, t->Position(), t->Forward(), light.Range(), light.SpotAngle()};
}

// The brightest enabled directional light; the first enabled among equals.
const Light* FindSun() {
    const Light* sun = nullptr;
    // Below zero, so that even a black directional light with brightness 0 is chosen when it is
    // the only one.
    float best = -1.0f;
    for (const Light* l : Access::Lights()) {
        if (l->Type() != LightType::Directional) continue;
        const float b = Brightness(*l);
        if (b > best) {
            best = b;
            sun = l;
        }
    }
    return sun;
}

// The range check comes first because a shift by a negative amount or by 32 is undefined. With
// mask 5 (bits 0 and 2), layer 2 gives 5 >> 2 = 1 and passes, while layer 1 gives 2, whose lowest
// bit is 0.
bool InMask(int32_t mask, const Component& c) {
    const int32_t layer = c.gameObject()->Layer();
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(mask) >> layer & 1u) != 0;
}

int32_t ShadowMapSize(ShadowResolution resolution) {
    switch (resolution) {
        case ShadowResolution::Low: return 512;
        case ShadowResolution::Medium: return 1024;
        case ShadowResolution::High: return 2048;
        case ShadowResolution::VeryHigh: return 4096;
    }
    return 1024;
}

bool IsScreenCamera(const Camera& c) { return c.TargetTexture() == nullptr; }

// Refills a LightingSetup that is reused between views. The lights kept are the ones nearest the
// camera whose reach touches its view, and their positions in out.lights are the bit numbers
// LightMask hands out.
void FillLighting(const Camera& camera, const FrustumPlanes& planes, LightingSetup& out) {
    auto& s = S();
    out.ambient = RenderSettings::AmbientLight();
    out.fog = RenderSettings::Fog();
    out.fogMode = RenderSettings::GetFogMode();
    out.fogColor = RenderSettings::FogColor();
    out.fogDensity = RenderSettings::FogDensity();
    out.fogStart = RenderSettings::FogStartDistance();
    out.fogEnd = RenderSettings::FogEndDistance();
    const Light* sun = FindSun();
    out.hasSun = sun != nullptr;
    out.sun = sun ? ToData(*sun) : LightData{};
    out.shadows = s.shadowPass;
    out.shadowMatrix = s.shadowMatrix;

    const Vector3 eye = camera.transform()->Position();
    s.pointLights.clear();
    int32_t order = 0;
    for (const Light* l : Access::Lights()) {
        // Counted before the filters, so each light has its own number; std::sort is not stable
        // and needs it to settle equal distances the same way each frame.
        ++order;
        if (l->Type() != LightType::Point && l->Type() != LightType::Spot) continue;
        if (l->Range() <= 0.0f || l->Intensity() <= 0.0f) continue;
        const Vector3 p = l->transform()->Position();
        // A spot light is tested by its whole range sphere, which may keep one that shines away
        // from the view but does not lose one that reaches it.
        if (!GeometryUtility::TestPlanesSphere(planes, p, l->Range())) continue;
        s.pointLights.push_back({(p - eye).SqrMagnitude(), order, l});
    }
    std::sort(s.pointLights.begin(), s.pointLights.end(), [](const PointLight& a, const PointLight& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    const size_t count = std::min(s.pointLights.size(), static_cast<size_t>(kMaxPixelLights));
    out.lights.clear();
    for (size_t i = 0; i < count; ++i) out.lights.push_back(ToData(*s.pointLights[i].light));
}

// The lights reaching the box, at most the quality's pixel light count of them, the nearest to it first.
uint32_t LightMask(const LightingSetup& lighting, const Bounds& bounds) {
    struct Reach {
        float distance;
        uint32_t bit;
    };
    Reach reach[kMaxPixelLights];
    size_t count = 0;
    for (size_t i = 0; i < lighting.lights.size() && i < static_cast<size_t>(kMaxPixelLights); ++i) {
        const LightData& l = lighting.lights[i];
        // Clamping the light's position to the box gives the box's nearest point, or the light
        // itself when it is inside (distance 0). For a box from -1 to 1 and a light at x = 4 with
        // range 3, the point is x = 1 and 9 <= 9 still counts as reached.
        const Vector3 nearest = Vector3::Max(bounds.Min(), Vector3::Min(l.position, bounds.Max()));
        const float d = (nearest - l.position).SqrMagnitude();
        if (d <= l.range * l.range) reach[count++] = {d, 1u << i};
    }
    const auto limit = static_cast<size_t>(QualitySettings::PixelLightCount());
    // Sorting is needed only when some lights must be left out, since the order of the bits does
    // not matter in the mask. Equal distances go to the lower bit, so the choice does not flicker.
    if (count > limit)
        std::partial_sort(reach, reach + limit, reach + count, [](const Reach& a, const Reach& b) {
            return a.distance != b.distance ? a.distance < b.distance : a.bit < b.bit;
        });
    uint32_t mask = 0;
    for (size_t i = 0; i < std::min(count, limit); ++i) mask |= reach[i].bit;
    return mask;
}

const Material& ParticleMaterial() {
    auto& s = S();
    // Made on first need and kept for later frames; EnsureHooked drops it when it resets the
    // state.
    if (!s.particleMaterial) s.particleMaterial = Material::Create(Shader::kParticles);
    return *s.particleMaterial;
}

// The renderers a camera draws, split by queue.
void Collect(const Camera& camera, const FrustumPlanes& planes) {
    auto& s = S();
    s.opaque.clear();
    s.transparent.clear();
    const Vector3 eye = camera.transform()->Position();
    const int32_t mask = camera.CullingMask();
    for (Renderer* r : Renderer::AllRenderers()) {
        if (r->ShadowCasting() == ShadowCastingMode::ShadowsOnly) continue;
        const Mesh* mesh = r->GetMesh();
        if (!mesh) continue;
        if (!InMask(mask, *r)) {
            // Counts per camera, so a renderer missed by two cameras adds two; the same holds for
            // the visible count.
            ++s.current.culledRenderers;
            continue;
        }
        const Bounds bounds = r->WorldBounds();
        if (!GeometryUtility::TestPlanesAABB(planes, bounds)) {
            ++s.current.culledRenderers;
            continue;
        }
        ++s.current.visibleRenderers;
        // RenderFrame clears this flag before the first camera, so it ends up true when at least
        // one camera saw the renderer.
        r->SetVisibleForRenderer(true);
        const float distance = (bounds.center - eye).SqrMagnitude();
        for (int32_t sub = 0; sub < mesh->SubMeshCount(); ++sub) {
            const Material* material = r->MaterialFor(sub);
            if (!material || mesh->GetTriangles(sub).empty()) continue;
            DrawItem item{distance, material->GetRenderQueue(), r->SortingOrder(), material, mesh, sub, r, bounds};
            (item.queue < kTransparentQueue ? s.opaque : s.transparent).push_back(item);
        }
    }
    const Transform* ct = camera.transform();
    for (ParticleSystem* p : ParticleSystem::AllSystems()) {
        if (p->ParticleCount() == 0) continue;
        const Bounds bounds = p->WorldBounds();
        if (!InMask(mask, *p) || !GeometryUtility::TestPlanesAABB(planes, bounds)) continue;
        const Material* material = p->GetMaterial();
        if (!material) material = &ParticleMaterial();
        // Built only after the culling tests, because it rewrites all the quads. They face this
        // camera and sit in the system's one mesh, so the item must be drawn before the next
        // camera collects.
        const Mesh& mesh = p->BuildMesh(ct->Right(), ct->Up());
        // Particles take sorting order 0, so within a queue they mix by distance with the
        // transparent renderers of order 0.
        DrawItem item{(bounds.center - eye).SqrMagnitude(), material->GetRenderQueue(), 0, material, &mesh, 0,
                      nullptr, bounds};
        (item.queue < kTransparentQueue ? s.opaque : s.transparent).push_back(item);
    }
    // Opaque front to back (fewer pixels shaded twice), equal distances grouped by material.
    std::sort(s.opaque.begin(), s.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return a.distance < b.distance;
        // std::less orders any two pointers, which a plain < does not promise for unrelated
        // objects; the sort needs a consistent order.
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        return a.submesh < b.submesh;
    });
    // Transparent back to front; the sorting order comes before the distance within a queue.
    std::stable_sort(s.transparent.begin(), s.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        // The sort is stable, so items equal in queue, order and distance keep the order they were
        // collected in and do not swap from frame to frame.
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    });
}

void DrawItems(RenderBackend& backend, const std::vector<DrawItem>& items, const LightingSetup& lighting) {
    auto& s = S();
    for (const DrawItem& item : items) {
        DrawCommand c;
        c.mesh = item.mesh;
        c.submesh = item.submesh;
        c.material = item.material;
        if (item.renderer) {
            c.model = item.renderer->transform()->LocalToWorldMatrix();
            c.receiveShadows = item.renderer->ReceiveShadows();
            c.lightMask = LightMask(lighting, item.bounds);
        } else {
            // Particle vertices are already in world space, so a model matrix would move them
            // twice. Their light mask stays 0: no point or spot light is assigned to them.
            c.model = Matrix4x4::Identity();
            c.receiveShadows = false;
        }
        backend.Draw(c);
        ++s.current.drawCalls;
        s.current.triangles += static_cast<int32_t>(item.mesh->GetTriangles(item.submesh).size() / 3);
    }
}

PixelRect ToPixels(const Engine::Rect& r) {
    // Rounds the edges and takes the width from them, so neighbouring views meet without a gap or
    // overlap. A 201 pixel screen split at 100.5 gives 0 to 101 and 101 to 201; rounding each
    // width would give 101 twice.
    const auto x = static_cast<int32_t>(std::lround(r.x));
    const auto y = static_cast<int32_t>(std::lround(r.y));
    return {x, y, static_cast<int32_t>(std::lround(r.x + r.width)) - x,
            static_cast<int32_t>(std::lround(r.y + r.height)) - y};
}

void DrawView(Camera& camera) {
    auto& s = S();
    RenderBackend& backend = *s.backend;
    ViewSetup view;
    view.target = camera.TargetTexture();
    view.viewport = ToPixels(camera.PixelRect());
    // Leaves before BeginView, so no view is opened that would need an EndView, and the camera is
    // not counted.
    if (view.viewport.width <= 0 || view.viewport.height <= 0) return;  // a rect outside its target
    switch (camera.ClearFlags()) {
        case CameraClearFlags::Skybox:
            // The colour is still cleared under the sky, which DrawSky paints later in the view.
            view.clearColorValue = RenderSettings::HorizonColor();
            break;
        case CameraClearFlags::SolidColor:
            view.clearColorValue = camera.BackgroundColor();
            break;
        case CameraClearFlags::Depth:
            view.clearColor = false;
            break;
        case CameraClearFlags::Nothing:
            view.clearColor = false;
            view.clearDepth = false;
            break;
    }
    view.view = camera.WorldToCameraMatrix();
    view.projection = camera.ProjectionMatrix();
    view.cameraPosition = camera.transform()->Position();
    const FrustumPlanes planes = GeometryUtility::CalculateFrustumPlanes(view.projection * view.view);

    backend.BeginView(view);
    // Must come before DrawItems, as the light masks there index the list filled here.
    FillLighting(camera, planes, s.lighting);
    backend.SetLighting(s.lighting);
    Collect(camera, planes);
    DrawItems(backend, s.opaque, s.lighting);
    // Comes after the opaque items and before the transparent ones, which need the sky behind them
    // to blend with.
    if (camera.ClearFlags() == CameraClearFlags::Skybox)
        backend.DrawSky(RenderSettings::SkyColor(), RenderSettings::HorizonColor(), RenderSettings::GroundColor());
    DrawItems(backend, s.transparent, s.lighting);
    // The lines are drawn again in each view; RenderFrame clears them only after the last camera.
    const auto& lines = GizmosInternal::Lines();
    if (!lines.empty()) {
        backend.DrawLines(lines);
        ++s.current.drawCalls;
    }
    backend.EndView();
    ++s.current.cameras;
}

// One shadow map for the first screen camera: an orthographic box along the sun around the sphere holding
// the camera's view up to the shadow distance. The sphere's size does not change as the camera turns and its
// centre moves in whole texels, so the shadows' edges stand still.
void ShadowPass(const Camera* camera) {
    // Any early return below leaves shadowPass false, so the views go without shadows instead of
    // using an old map.
    auto& s = S();
    s.shadowPass = false;
    const Light* sun = FindSun();
    if (!camera || !sun || sun->Shadows() == LightShadows::None) return;
    if (QualitySettings::Shadows() == ShadowQuality::Disable) return;

    const float nearZ = camera->NearClipPlane();
    const float farZ = std::max(std::min(camera->FarClipPlane(), QualitySettings::ShadowDistance()), nearZ + 0.01f);
    Vector3 corners[8];
    Vector3 centroid = Vector3::Zero();
    for (int32_t i = 0; i < 8; ++i) {
        // The bits of i pick the corner: bit 0 is x, bit 1 is y, and 4 and up lie on the far side.
        // So i = 6 is left, top, far.
        corners[i] = camera->ViewportToWorldPoint(
            {static_cast<float>(i & 1), static_cast<float>(i >> 1 & 1), i < 4 ? nearZ : farZ});
        centroid += corners[i];
    }
    centroid /= 8.0f;
    float radius = 0.0f;
    for (const Vector3& c : corners) radius = std::max(radius, (c - centroid).Magnitude());
    // Rounds up to sixteenths: 10.03 becomes 161 / 16 = 10.0625, and tiny changes in the corners
    // mostly land on the same value.
    radius = std::ceil(radius * 16.0f) / 16.0f;  // float noise would change the texel size
    if (!(radius > 0.0f) || !std::isfinite(radius)) return;

    const Vector3 dir = sun->transform()->Forward();
    // LookRotation needs an up vector that is not parallel to the direction, so a nearly vertical
    // sun takes the forward axis instead.
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
    // A rotation without translation keeps the light space fixed to the world, so the texel grid
    // the centre snaps to does not move with the camera.
    const Matrix4x4 worldToLight = Matrix4x4::Rotate(Quaternion::Inverse(Quaternion::LookRotation(dir, up)));
    const int32_t size = ShadowMapSize(QualitySettings::GetShadowResolution());
    const float texel = 2.0f * radius / static_cast<float>(size);
    Vector3 center = worldToLight.MultiplyPoint3x4(centroid);
    // With radius 32 and a 2048 map a texel is 64 / 2048 = 0.03125 units; a centre at 1.05 snaps
    // to 33 texels, 1.03125.
    center.x = std::floor(center.x / texel) * texel;
    center.y = std::floor(center.y / texel) * texel;
    const float zFar = center.z + radius;
    float zNear = center.z - radius;
    // Casters between the sun and the view throw shadows into it, so the box reaches back to them (bounded).
    const float zLimit = zNear - std::max(100.0f, 2.0f * radius);

    s.casters.clear();
    const int32_t mask = camera->CullingMask();
    for (const Renderer* r : Renderer::AllRenderers()) {
        if (r->ShadowCasting() == ShadowCastingMode::Off || !r->GetMesh() || !InMask(mask, *r)) continue;
        // In the light's space: x right, y up, z along the light.
        const Bounds b = GeometryUtility::TransformBounds(worldToLight, r->WorldBounds());
        const Vector3 lo = b.Min();
        const Vector3 hi = b.Max();
        if (hi.x < center.x - radius || lo.x > center.x + radius || hi.y < center.y - radius ||
            lo.y > center.y + radius || lo.z > zFar)
            continue;
        // Pulls the near side back to the caster, but not past zLimit. With the centre at z 0 and
        // radius 10 it starts at -10 with the limit at -110: a caster from -40 moves it to -40,
        // one from -500 to -110.
        zNear = std::min(zNear, std::max(lo.z, zLimit));
        s.casters.push_back(r);
    }

    Matrix4x4 ortho;
    // Maps the box to -1 to 1 on each axis, with zNear at -1 and zFar at 1. It has to wait for the
    // loop above, which settles zNear, and so the casters are drawn in a second loop.
    ortho(0, 0) = 1.0f / radius;
    ortho(0, 3) = -center.x / radius;
    ortho(1, 1) = 1.0f / radius;
    ortho(1, 3) = -center.y / radius;
    ortho(2, 2) = 2.0f / (zFar - zNear);
    ortho(2, 3) = -2.0f * zNear / (zFar - zNear) - 1.0f;
    ortho(3, 3) = 1.0f;
    s.shadowMatrix = ortho * worldToLight;
    s.shadowPass = true;

    RenderBackend& backend = *s.backend;
    backend.BeginShadowPass(s.shadowMatrix, size);
    for (const Renderer* r : s.casters) {
        const Mesh* mesh = r->GetMesh();
        DrawCommand c;
        c.mesh = mesh;
        c.model = r->transform()->LocalToWorldMatrix();
        for (int32_t sub = 0; sub < mesh->SubMeshCount(); ++sub) {
            const Material* material = r->MaterialFor(sub);
            // Transparent surfaces let the light through.
            if (!material || material->GetRenderQueue() >= kTransparentQueue || mesh->GetTriangles(sub).empty())
                continue;
            c.submesh = sub;
            c.material = material;
            backend.DrawShadowCaster(c);
            ++s.current.drawCalls;
        }
        // Counts renderers, while drawCalls counts their submeshes.
        ++s.current.shadowCasters;
    }
    backend.EndShadowPass();
}

void RenderFrame() {
    auto& s = S();
    RenderBackend& backend = *s.backend;
    s.current = {};
    const int32_t width = Screen::Width();
    const int32_t height = Screen::Height();
    backend.BeginFrame(width, height);
    for (Renderer* r : Renderer::AllRenderers()) r->SetVisibleForRenderer(false);

    s.cameras.clear();
    // Works on a copy of weak-checked references, because a listener can change the camera list
    // while the frame is being drawn.
    for (Camera* c : Access::Cameras()) s.cameras.emplace_back(c);
    std::stable_sort(s.cameras.begin(), s.cameras.end(),
                     [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->Depth() < b->Depth(); });
    const Camera* shadowCamera = nullptr;
    for (const Ref<Camera>& c : s.cameras)
        if (IsScreenCamera(*c)) {
            shadowCamera = c.Get();
            break;
        }
    // Runs before the pre-render listeners, so a camera moved by one of them is drawn with a
    // shadow box fitted to its earlier place.
    ShadowPass(shadowCamera);

    for (Ref<Camera>& ref : s.cameras) {
        // A listener may disable or destroy a camera further down the list.
        if (!ref || !ref->IsActiveAndEnabled()) continue;
        Access::RaisePreRender(ref.Get());
        // The listener just called may have destroyed this camera. If it only disabled it, the
        // view is skipped but the post-render call is still raised.
        if (!ref) continue;
        if (ref->IsActiveAndEnabled()) DrawView(*ref);
        Access::RaisePostRender(ref.Get());
    }
    GizmosInternal::ClearLines();

    CanvasRenderer::DrawAll(backend, s.current);  // begins the interface pass itself
    if (ImDrawData* data = ImGuiLayer::DrawData()) backend.DrawImGui(data);
    backend.EndFrame();
    s.stats = s.current;
}
}  // namespace

// The reference holds only until the next SetBackend, which destroys the backend it replaces.
RenderBackend& RenderPipeline::Backend() { return *S().backend; }

void RenderPipeline::SetBackend(std::unique_ptr<RenderBackend> backend) {
    S().backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    EnsureHooked();
}

const RenderStats& RenderPipeline::LastFrameStats() { return S().stats; }

void RenderPipeline::RenderCamera(Camera& camera) {
    auto& s = S();
    // Cleared so that FillLighting does not give this view a map drawn for something else. The
    // call raises no camera listeners and does not begin or end a frame.
    s.shadowPass = false;
    DrawView(camera);
}

void RenderPipeline::EnsureHooked() {
    static LazyFrameHook hook(FramePhase::PostLateUpdate, 0, RenderFrame);
    // The reset below runs only when Ensure reports true. It drops listeners, counts, the shared
    // material and pending lines, but keeps the backend, so one set just before in SetBackend
    // survives.
    if (!hook.Ensure()) return;
    auto& s = S();
    Access::ForgetListeners();
    s.stats = {};
    s.shadowPass = false;
    s.particleMaterial.reset();
    GizmosInternal::ClearLines();
}

}  // namespace Engine
