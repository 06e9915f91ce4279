#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/VertexHelper.h"

struct ImDrawData;

namespace Engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

// Pixels from the bottom-left corner of the target.
struct PixelRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const PixelRect&) const = default;
};

// One camera's pass: where it draws, what it clears, how it sees.
struct ViewSetup {
    const RenderTexture* target = nullptr;  // null: the screen
    PixelRect viewport;
    bool clearColor = true;
    bool clearDepth = true;
    Color clearColorValue;
    Matrix4x4 view;        // world to camera space (looking down -Z)
    Matrix4x4 projection;  // camera space to OpenGL clip space
    Vector3 cameraPosition;
};

// A light as the shaders take it; colour already times intensity.
struct LightData {
    LightType type = LightType::Point;
    Color color;
    Vector3 position;
    Vector3 direction;  // where it shines (directional and spot)
    float range = 10.0f;
    float spotAngle = 30.0f;  // full cone, degrees
};

inline constexpr int32_t kMaxPixelLights = 8;

// The lighting of one view.
struct LightingSetup {
    Color ambient;
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor;
    float fogDensity = 0.0f;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    bool hasSun = false;  // the brightest directional light
    LightData sun;
    std::vector<LightData> lights;  // point and spot lights, at most kMaxPixelLights
    bool shadows = false;           // the sun casts the shadow map drawn last
    Matrix4x4 shadowMatrix;         // world to the shadow map's clip space
    float shadowStrength = 0.8f;
};

// A submesh drawn with a material at a place.
struct DrawCommand {
    const Mesh* mesh = nullptr;
    int32_t submesh = 0;
    const Material* material = nullptr;
    Matrix4x4 model;
    bool receiveShadows = true;
    uint32_t lightMask = 0;  // bit i: LightingSetup::lights[i] reaches it
};

struct LineVertex {
    Vector3 position;
    Color32 color;
};

enum class StencilMode : int32_t {
    None,   // no stencil test
    Write,  // passes where the stencil equals ref - 1 and raises it to ref (a mask's own shape)
    Test,   // draws only where the stencil equals ref
    Erase,  // lowers ref back to ref - 1 where drawn (a mask closing)
};

// Interface geometry in screen pixels (bottom-left origin); z is ignored.
struct UIDrawCommand {
    std::span<const UIVertex> vertices;
    std::span<const int32_t> indices;
    const Texture* texture = nullptr;  // null: white
    Color color = Color::White();      // times the vertex colours
    bool scissor = false;
    PixelRect scissorRect;
    StencilMode stencil = StencilMode::None;
    int32_t stencilRef = 0;
    bool colorWrite = true;  // false: only the stencil is written
};

// What draws. The pipeline calls, per frame: BeginFrame; a shadow pass when the sun casts shadows; for each
// camera BeginView, SetLighting, DrawSky (when it clears to the sky), Draw / DrawLines, EndView; then BeginUI
// and DrawUI per canvas in order; DrawImGui; EndFrame.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* Name() const = 0;

    virtual void BeginFrame(int32_t screenWidth, int32_t screenHeight) = 0;
    virtual void BeginShadowPass(const Matrix4x4& lightViewProjection, int32_t resolution) = 0;
    virtual void DrawShadowCaster(const DrawCommand& command) = 0;
    virtual void EndShadowPass() = 0;
    virtual void BeginView(const ViewSetup& view) = 0;
    virtual void SetLighting(const LightingSetup& lighting) = 0;
    virtual void DrawSky(const Color& zenith, const Color& horizon, const Color& ground) = 0;
    virtual void Draw(const DrawCommand& command) = 0;
    // Pairs of points, each pair a line.
    virtual void DrawLines(std::span<const LineVertex> lines) = 0;
    virtual void EndView() = 0;
    // Clears the stencil; the interface covers the screen.
    virtual void BeginUI(int32_t screenWidth, int32_t screenHeight) = 0;
    virtual void DrawUI(const UIDrawCommand& command) = 0;
    virtual void DrawImGui(ImDrawData* data) = 0;
    virtual void EndFrame() = 0;

    // The screen as the last frame left it, bottom row first; false when there is none (the null backend).
    virtual bool ReadScreen(std::vector<Color32>& pixels, int32_t& width, int32_t& height) = 0;
    // Forgets what it uploaded for an asset about to go away.
    virtual void Release(const Mesh*) {}
    virtual void Release(const Texture*) {}
};

}  // namespace Engine
