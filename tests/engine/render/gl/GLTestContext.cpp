/*
 * Provides the window, GL context and drawing helpers that the GL tests share. The first suite to
 * start creates the hidden window and its context, later suites reuse them, and a global test
 * environment destroys them after the last test. Within that span each test builds its own
 * backend, draws, calls ReadBack to copy the screen into the fixture and looks up single pixels
 * there. The free functions build cameras, light matrices and quads for a world whose cameras look
 * along +Z, and turn that into GL's clip space.
 */
#include "engine/render/gl/GLTestContext.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace Engine::Testing {
namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;

// The null checks cover a setup that failed halfway. The context goes before the window it was
// created for, and SDL itself shuts down last.
class DisplayEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
        SDL_Quit();
    }
};

// Registered during static initialisation, before the tests run; googletest takes ownership of the
// object and deletes it.
[[maybe_unused]] const auto* environment = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

}  // namespace

// Runs once for each suite derived from GLTest, so an existing context means there is nothing left
// to do.
void GLTest::SetUpTestSuite() {
    if (context) return;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window = SDL_CreateWindow("gl_tests", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kSize, kSize,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    SDL_GL_MakeCurrent(window, context);
    // No waiting for the display's refresh on a swap.
    SDL_GL_SetSwapInterval(0);
}

void GLTest::SetUp() {
    // An ASSERT in SetUpTestSuite leaves just that function, so the context is checked again
    // before a backend is built on it.
    ASSERT_NE(context, nullptr) << "no GL context";
    backend_ = std::make_unique<GLRenderBackend>();
}

// Destroys the backend while the context still exists.
void GLTest::TearDown() { backend_.reset(); }

// The size checks are what keep Pixel's index inside pixels_. A failed ASSERT returns from this
// helper and not from the calling test.
void GLTest::ReadBack() {
    ASSERT_TRUE(backend_->ReadScreen(pixels_, width_, height_));
    ASSERT_EQ(width_, kSize);
    ASSERT_EQ(height_, kSize);
    ASSERT_EQ(pixels_.size(), static_cast<size_t>(width_) * static_cast<size_t>(height_));
}

// Rows run from the bottom, so Pixel(10, 1) is element 1 * 256 + 10 = 266. Outside the image, and
// before the first ReadBack, the result is a default Color32.
Color32 GLTest::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

ViewSetup CameraView(const Vector3& position, const Quaternion& rotation, float fieldOfView) {
    ViewSetup v;
    v.viewport = {0, 0, GLTest::kSize, GLTest::kSize};
    v.clearColorValue = Color::Black();
    // The inverse takes world to camera space, where the camera looks along +Z; the scale then
    // flips Z because GL's eye space looks along -Z.
    v.view = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * Matrix4x4::TRS(position, rotation, Vector3::One()).Inverse();
    const float n = 0.1f;
    const float f = 100.0f;
    // Half the angle in radians: 60 degrees gives tan 30 and a cotangent of 1.73. The window is
    // square, so x and y share it. Depth n maps to -1 and f to 1 after the division by w.
    const float cot = 1.0f / std::tan(fieldOfView * 3.14159265f / 360.0f);
    Matrix4x4 p;
    p(0, 0) = cot;
    p(1, 1) = cot;
    p(2, 2) = -(f + n) / (f - n);
    p(2, 3) = -2.0f * f * n / (f - n);
    p(3, 2) = -1.0f;
    v.projection = p;
    v.cameraPosition = position;
    return v;
}

Matrix4x4 OrthographicLight(const Vector3& centre, const Vector3& direction, float halfSize) {
    const float n = 0.1f;
    const float f = 60.0f;
    // Stepping back 30 units with a far plane at 60 puts the centre about midway in the depth
    // range, leaving room for casters before it and receivers behind it.
    const Vector3 eye = centre - direction.Normalized() * 30.0f;
    Matrix4x4 view = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) *
                     Matrix4x4::TRS(eye, Quaternion::LookRotation(direction), Vector3::One()).Inverse();
    Matrix4x4 p;
    p(0, 0) = 1.0f / halfSize;
    p(1, 1) = 1.0f / halfSize;
    p(2, 2) = -2.0f / (f - n);
    p(2, 3) = -(f + n) / (f - n);
    p(3, 3) = 1.0f;
    return p * view;
}

std::shared_ptr<Mesh> Quad(const Vector3& centre, float width, float height, const Color32& color, bool reversed) {
    auto mesh = std::make_shared<Mesh>("quad");
    const float w = width * 0.5f;
    const float h = height * 0.5f;
    // Bottom-left, top-left, top-right, bottom-right: clockwise seen from -Z.
    mesh->SetVertices({centre + Vector3(-w, -h, 0.0f), centre + Vector3(-w, h, 0.0f), centre + Vector3(w, h, 0.0f),
                       centre + Vector3(w, -h, 0.0f)});
    // Normal and winding turn together, so lighting and face culling agree on which side is the
    // front.
    const float nz = reversed ? 1.0f : -1.0f;
    mesh->SetNormals(std::vector<Vector3>(4, Vector3(0.0f, 0.0f, nz)));
    mesh->SetUV({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    mesh->SetColors(std::vector<Color32>(4, color));
    if (reversed) mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    else mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

::testing::AssertionResult Near(const Color32& actual, const Color32& expected, int32_t tolerance) {
    // The limit itself still passes: at the default tolerance of 3, 125 matches 128 and 124 does
    // not.
    auto off = [&](uint8_t a, uint8_t e) { return std::abs(int32_t{a} - int32_t{e}) > tolerance; };
    if (!off(actual.r, expected.r) && !off(actual.g, expected.g) && !off(actual.b, expected.b) &&
        !off(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    auto text = [](const Color32& c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
               std::to_string(c.a) + ")";
    };
    return ::testing::AssertionFailure() << "got " << text(actual) << ", expected " << text(expected);
}

}  // namespace Engine::Testing
