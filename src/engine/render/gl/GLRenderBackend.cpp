#include "engine/render/gl/GLRenderBackend.h"

#include <epoxy/gl.h>

namespace Engine {

// PENDING(GLBackend): meshes, textures, programs, shadows, interface and ImGui drawing.
struct GLRenderBackend::State {
    int32_t drawCalls = 0;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
};

GLRenderBackend::GLRenderBackend() : state_(std::make_unique<State>()) {}
GLRenderBackend::~GLRenderBackend() = default;

void GLRenderBackend::BeginFrame(int32_t screenWidth, int32_t screenHeight) {
    state_->drawCalls = 0;
    state_->screenWidth = screenWidth;
    state_->screenHeight = screenHeight;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}
void GLRenderBackend::BeginShadowPass(const Matrix4x4&, int32_t) {}
void GLRenderBackend::DrawShadowCaster(const DrawCommand&) {}
void GLRenderBackend::EndShadowPass() {}
void GLRenderBackend::BeginView(const ViewSetup& view) {
    const PixelRect& v = view.viewport;
    glViewport(v.x, v.y, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.width, v.height);
    GLbitfield clear = 0;
    if (view.clearColor) {
        glClearColor(view.clearColorValue.r, view.clearColorValue.g, view.clearColorValue.b, view.clearColorValue.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear) glClear(clear);
}
void GLRenderBackend::SetLighting(const LightingSetup&) {}
void GLRenderBackend::DrawSky(const Color&, const Color&, const Color&) {}
void GLRenderBackend::Draw(const DrawCommand&) {}
void GLRenderBackend::DrawLines(std::span<const LineVertex>) {}
void GLRenderBackend::EndView() { glDisable(GL_SCISSOR_TEST); }
void GLRenderBackend::BeginUI(int32_t, int32_t) {}
void GLRenderBackend::DrawUI(const UIDrawCommand&) {}
void GLRenderBackend::DrawImGui(ImDrawData*) {}
void GLRenderBackend::EndFrame() {}
bool GLRenderBackend::ReadScreen(std::vector<Color32>& pixels, int32_t& width, int32_t& height) {
    if (state_->screenWidth <= 0 || state_->screenHeight <= 0) return false;
    width = state_->screenWidth;
    height = state_->screenHeight;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return true;
}
void GLRenderBackend::Release(const Mesh*) {}
void GLRenderBackend::Release(const Texture*) {}
int32_t GLRenderBackend::DrawCallsThisFrame() const { return state_->drawCalls; }

}  // namespace Engine
