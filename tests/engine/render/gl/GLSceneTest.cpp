/*
 * Renders small scenes through the GL backend and checks single pixels of the finished frame
 * against colours worked out by hand. The fixture's Draw fills in a DrawCommand and the light
 * helpers build the lights, while the window, backend, camera and pixel access come from GLTest
 * and its helpers. A frame runs in one order: BeginFrame, an optional shadow pass, BeginView,
 * SetLighting, the draws, EndView, EndFrame, then ReadBack, since Pixel reads whatever ReadBack
 * last stored. Draw commands carry plain pointers, so the tests keep meshes and materials alive
 * until the frame has ended.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/GLTestContext.h"

namespace Engine::Testing {
namespace {

class GLSceneTest : public GLTest {
protected:
    // The model matrix is the identity, so a mesh's vertices are already world positions. Bit 0 of
    // lightMask admits the first entry of LightingSetup::lights; the sun needs no bit, and the
    // sunlit cases pass 0.
    void Draw(const Mesh& mesh, const Material& material, uint32_t lightMask = 0, bool receiveShadows = true) {
        DrawCommand command;
        command.mesh = &mesh;
        command.material = &material;
        command.model = Matrix4x4::Identity();
        command.lightMask = lightMask;
        command.receiveShadows = receiveShadows;
        backend_->Draw(command);
    }
};

// The direction is the way the light travels, so (0, 0, 1) strikes a quad facing -Z head on.
LightData Sun(const Vector3& direction, const Color& color = Color::White()) {
    LightData sun;
    sun.type = LightType::Directional;
    sun.direction = direction.Normalized();
    sun.color = color;
    return sun;
}

LightData PointLight(const Vector3& position, float range) {
    LightData light;
    light.type = LightType::Point;
    light.position = position;
    light.color = Color::White();
    light.range = range;
    return light;
}

// Built on a point light of range 10. The expected greys of both kinds fit 255 * (1 - (d /
// 10)^2)^2: 250 at distance 1 for the point light, 235 at distance 2 for the spot.
LightData SpotLight(const Vector3& position, const Vector3& direction) {
    LightData light = PointLight(position, 10.0f);
    light.type = LightType::Spot;
    light.direction = direction;
    light.spotAngle = 30.0f;
    return light;
}

// A quad facing the camera five units ahead, seen at the centre of the window.
TEST_F(GLSceneTest, SurfaceColourFollowsMaterialLightsAndFog) {
    struct Case {
        std::string name;
        const char* shader;
        Color color;
        std::function<void(Material&)> setUp;
        std::function<void(LightingSetup&)> light;
        uint32_t lightMask;
        Color clear;
        Color32 expected;
    };
    // Generic, so that one lambda converts to both the material and the lighting std::function.
    auto none = [](auto&) {};
    // The direction is captured by copy: the argument is a temporary that is gone by the time the
    // loop calls the returned lambda.
    auto sun = [](const Vector3& direction) {
        return [direction](LightingSetup& l) {
            l.hasSun = true;
            l.sun = Sun(direction);
        };
    };
    auto lights = [](LightData light) { return [light](LightingSetup& l) { l.lights = {light}; }; };
    // The quad lies 5 units away. Linear fog from 0 to 10 therefore mixes half and half,
    // exponential fog at density 0.2 keeps exp(-1) = 0.37 of white (94), and squared fog at 0.1
    // keeps exp(-0.25) = 0.78 (199).
    auto fog = [](FogMode mode, float density, Color color) {
        return [=](LightingSetup& l) {
            l.fog = true;
            l.fogMode = mode;
            l.fogDensity = density;
            l.fogStart = 0.0f;
            l.fogEnd = 10.0f;
            l.fogColor = color;
        };
    };
    // The colour is set either way, so the two emission cases differ in the keyword alone.
    auto emission = [](bool keyword) {
        return [keyword](Material& m) {
            m.SetColor("_EmissionColor", Color::Red());
            if (keyword) m.EnableKeyword("_EMISSION");
        };
    };
    auto additive = [](Material& m) { m.SetFloat("_Additive", 1.0f); };
    const Color black = Color::Black();
    // Expected channels are the linear result times 255, rounded: the sun at sixty degrees gives
    // 0.5 * 255 = 128. The blending cases need a coloured clear, because white at alpha 0.5 over
    // red keeps red at 255 and brings green and blue to 128.
    const Case cases[] = {
        {"unlit shows its colour", Shader::kUnlit, {0.5f, 0.25f, 1.0f}, none, none, 0, black, {128, 64, 255, 255}},
        {"lit under a head-on sun", Shader::kLit, {1.0f, 0.5f, 0.25f}, none, sun({0, 0, 1}), 0, black,
         {255, 128, 64, 255}},
        {"a sun at sixty degrees lights half", Shader::kLit, Color::White(), none, sun({0, -0.866f, 0.5f}), 0, black,
         {128, 128, 128, 255}},
        {"a sun behind leaves the ambient", Shader::kLit, Color::White(), none,
         [](LightingSetup& l) {
             // This sun shines on the back of the quad, so its cosine is negative and adds
             // nothing; what remains is the ambient, 0.25 * 255 = 64.
             l.hasSun = true;
             l.sun = Sun({0, 0, -1});
             l.ambient = Color(0.25f, 0.25f, 0.25f);
         },
         0, black, {64, 64, 64, 255}},
        {"a point light in range", Shader::kLit, Color::White(), none, lights(PointLight({0, 0, 4}, 10.0f)), 1u,
         black, {250, 250, 250, 255}},
        {"a point light out of range", Shader::kLit, Color::White(), none, lights(PointLight({0, 0, 4}, 0.9f)), 1u,
         black, {0, 0, 0, 255}},
        {"a light the mask leaves out", Shader::kLit, Color::White(), none, lights(PointLight({0, 0, 4}, 10.0f)), 0u,
         black, {0, 0, 0, 255}},
        {"a spot light aimed at it", Shader::kLit, Color::White(), none, lights(SpotLight({0, 0, 3}, {0, 0, 1})), 1u,
         black, {235, 235, 235, 255}},
        {"a spot light aimed aside", Shader::kLit, Color::White(), none, lights(SpotLight({0, 0, 3}, {1, 0, 0})), 1u,
         black, {0, 0, 0, 255}},
        {"emission with its keyword", Shader::kLit, black, emission(true), none, 0, black, {255, 0, 0, 255}},
        {"emission without its keyword", Shader::kLit, black, emission(false), none, 0, black, {0, 0, 0, 255}},
        {"linear fog halfway", Shader::kUnlit, Color::White(), none, fog(FogMode::Linear, 0.0f, Color::Blue()), 0,
         black, {128, 128, 255, 255}},
        {"exponential fog", Shader::kUnlit, Color::White(), none, fog(FogMode::Exponential, 0.2f, black), 0, black,
         {94, 94, 94, 255}},
        {"squared exponential fog", Shader::kUnlit, Color::White(), none,
         fog(FogMode::ExponentialSquared, 0.1f, black), 0, black, {199, 199, 199, 255}},
        {"transparent blends over what is behind", Shader::kTransparent, {1.0f, 1.0f, 1.0f, 0.5f}, none,
         sun({0, 0, 1}), 0, Color::Red(), {255, 128, 128, 255}},
        {"additive particles add", Shader::kParticles, Color::Red(), additive, none, 0, Color::Blue(),
         {255, 0, 255, 255}},
        {"particles blend by alpha", Shader::kParticles, {1.0f, 0.0f, 0.0f, 0.5f}, none, none, 0, Color::Blue(),
         {128, 0, 128, 255}},
    };
    // At distance 5 a 60 degree view is 2.89 units high on each side of the centre, so the quad
    // reaches about 44 pixels from the centre and covers the pixel read below.
    auto quad = Quad({0.0f, 0.0f, 5.0f}, 2.0f, 2.0f);
    for (const Case& c : cases) {
        // A new material per case keeps one case's keywords and floats out of the next.
        auto material = Material::Create(c.shader, c.color);
        c.setUp(*material);
        LightingSetup lighting;
        // Set before c.light runs, so that a case can still replace it; black makes every unlit
        // surface read as exactly zero.
        lighting.ambient = black;
        c.light(lighting);
        ViewSetup view = CameraView();
        view.clearColorValue = c.clear;
        backend_->BeginFrame(kSize, kSize);
        backend_->BeginView(view);
        backend_->SetLighting(lighting);
        Draw(*quad, *material, c.lightMask);
        backend_->EndView();
        backend_->EndFrame();
        ReadBack();
        EXPECT_TRUE(Near(Pixel(128, 128), c.expected)) << c.name;
    }
}

// A caster between the sun and a wall darkens the wall behind it, and only where the shadow falls.
TEST_F(GLSceneTest, ShadowDarkensTheReceiverUnderACaster) {
    const Vector3 sunDirection = Vector3(-1.0f, 0.0f, 1.0f).Normalized();
    auto wall = Quad({0.0f, 0.0f, 10.0f}, 20.0f, 20.0f);
    auto caster = Quad({3.0f, 0.0f, 5.0f}, 2.0f, 2.0f);
    auto material = Material::Create(Shader::kLit);
    // The caster's centre and the middle of its shadow lie on one sun ray through (0, 0, 8), so
    // both fall at the centre of the shadow map, well inside its half size of 12.
    const Matrix4x4 lightViewProjection = OrthographicLight({0.0f, 0.0f, 8.0f}, sunDirection, 12.0f);

    // The second round draws the same shadow map with receiveShadows off, which shows that the
    // darkness comes from the shadow and not from the lighting.
    for (bool receive : {true, false}) {
        backend_->BeginFrame(kSize, kSize);
        backend_->BeginShadowPass(lightViewProjection, 512);
        // The caster goes into the shadow pass alone and is not drawn in the camera's view, so it
        // cannot hide the wall.
        DrawCommand cast;
        cast.mesh = caster.get();
        cast.material = material.get();
        cast.model = Matrix4x4::Identity();
        backend_->DrawShadowCaster(cast);
        backend_->EndShadowPass();
        backend_->BeginView(CameraView());
        LightingSetup lighting;
        lighting.hasSun = true;
        lighting.sun = Sun(sunDirection);
        lighting.shadows = true;
        // Has to be the matrix the shadow pass was drawn with, or the wall would look up its depth
        // in the wrong place.
        lighting.shadowMatrix = lightViewProjection;
        lighting.shadowStrength = 1.0f;
        backend_->SetLighting(lighting);
        Draw(*wall, *material, 0, receive);
        backend_->EndView();
        backend_->EndFrame();
        ReadBack();

        // The caster's shadow lands at x -2 on the wall (a fifth of the half-width left); x 1 stays lit.
        const Color32 lit{180, 180, 180, 255};
        // At z 10 the view is 5.77 units wide on each side, so x -2 lies 2 / 5.77 * 128 = 44
        // pixels left and x 1 lies 22 right. Sunlight at 45 degrees gives 0.707 * 255 = 180.
        EXPECT_TRUE(Near(Pixel(128 - 44, 128), receive ? Color32{0, 0, 0, 255} : lit)) << receive;
        EXPECT_TRUE(Near(Pixel(128 + 22, 128), lit)) << receive;
    }
}

// The sky shades by the height of the view ray: zenith above, horizon level, ground below; geometry covers it.
TEST_F(GLSceneTest, SkyGradientRunsFromGroundToZenithBehindGeometry) {
    // Spans about 11 pixels on each side of the centre, which leaves column 10 to the sky.
    auto quad = Quad({0.0f, 0.0f, 5.0f}, 0.5f, 0.5f, {255, 0, 0, 255});
    auto material = Material::Create(Shader::kUnlit);
    backend_->BeginFrame(kSize, kSize);
    backend_->BeginView(CameraView());
    backend_->SetLighting({});
    backend_->DrawSky(Color::Blue(), Color::White(), Color::Green());
    Draw(*quad, *material);
    backend_->EndView();
    backend_->EndFrame();
    ReadBack();

    const Color32 top = Pixel(10, kSize - 2);
    const Color32 bottom = Pixel(10, 1);
    const Color32 level = Pixel(10, kSize / 2);
    // White and blue both have full blue, so it is the drop in red that tells zenith from horizon;
    // below, the drop in blue tells ground from horizon. The view reaches at most 30 degrees up or
    // down, hence the loose bounds.
    EXPECT_GT(top.b, 240);
    EXPECT_LT(top.r, 80);
    EXPECT_GT(bottom.g, 240);
    EXPECT_LT(bottom.b, 80);
    EXPECT_GT(level.r, 200);
    EXPECT_GT(level.b, 200);
    EXPECT_TRUE(Near(Pixel(128, 128), {255, 0, 0, 255}));
}

}  // namespace
}  // namespace Engine::Testing
