/*
 * Carries out the renderer's frame, shadow, view and interface calls in OpenGL. A frame runs from
 * BeginFrame through an optional shadow pass, views between BeginView and EndView, and the
 * interface, to EndFrame; surface, sky and line draws outside a view are dropped. State keeps the
 * GPU caches, the programs and a record of what is bound, which lets draws skip repeated GL calls.
 * BeginView and SetLighting raise viewSerial, and a program whose own serial differs takes the new
 * values at its next draw. Code that changes recorded state without State's setters must mark it
 * unknown.
 */
#include "engine/render/gl/GLRenderBackend.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/core/Assert.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/GLMeshCache.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/render/gl/GLTextureCache.h"

namespace Engine {
namespace {

// Zero will not do as the unknown mark, since it is a real binding: nothing bound.
constexpr GLuint kUnknown = std::numeric_limits<GLuint>::max();

enum class Blend { Unknown, Off, Alpha, Additive };

// A growing buffer refilled every draw: orphaned, then written.
struct StreamBuffer {
    GLuint id = 0;
    GLsizeiptr capacity = 0;

    // The buffer must already be bound to target. Capacity only grows, with half as much again in
    // reserve and a floor of 4096: a first fill of 100 bytes makes 4096, one of 5000 makes 7500.
    // The null glBufferData gives fresh storage, so the write does not wait for earlier draws that
    // still read the old one.
    void Fill(GLenum target, const void* data, GLsizeiptr bytes) {
        if (bytes > capacity) capacity = std::max<GLsizeiptr>(bytes + bytes / 2, 4096);
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
        glBufferSubData(target, 0, bytes, data);
    }
};

void SetVector3(GLint location, const Vector3& v) {
    if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}
void SetColor3(GLint location, const Color& c) {
    if (location >= 0) glUniform3f(location, c.r, c.g, c.b);
}
// Passed untransposed, so m must hold its columns one after another.
void SetMatrix(GLint location, const Matrix4x4& m) {
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
}

// The sign of the upper 3x3 determinant tells whether the matrix flips handedness: a scale of (-1,
// 1, 1) gives -1 and mirrors, (-1, -1, 1) gives 1 and does not. A flattened model gives 0 and
// counts as unmirrored.
bool Mirrors(const Matrix4x4& m) {
    const float det3 = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                       m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                       m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    return det3 < 0.0f;
}

// The inverse transpose of the model matrix turns normals; a singular model keeps its own.
Matrix4x4 NormalMatrix(const Matrix4x4& model) {
    Matrix4x4 linear = model;
    // Only rotation and scale matter to a direction, so the translation is cleared.
    linear(0, 3) = linear(1, 3) = linear(2, 3) = 0.0f;
    Matrix4x4 inverse = linear.Inverse();
    if (inverse.Determinant() == 0.0f) return linear;
    // A model scaled by (2, 1, 1) scales its normals by (0.5, 1, 1), which keeps them
    // perpendicular to the stretched surface. The fragment shader restores their length.
    return inverse.Transpose();
}

}  // namespace

struct GLRenderBackend::State {
    GL::MeshCache meshes;
    GL::TextureCache textures;

    // Indexed by the SurfaceFeature bits and filled on demand by Surface.
    std::array<GL::Program, GL::kSurfaceVariants> surface{};
    // Remembers variants that did not build, so they are not compiled and logged again at each
    // draw.
    std::array<bool, GL::kSurfaceVariants> surfaceFailed{};
    GL::Program sky;
    GL::Program ui;
    GL::Program lines;
    GL::Program depth;
    bool builtFixedPrograms = false;

    // Has no attributes; the core profile still wants a vertex array bound for the sky's triangle.
    GLuint emptyVao = 0;
    GLuint linesVao = 0;
    StreamBuffer linesVbo;
    GLuint uiVao = 0;
    StreamBuffer uiVbo;
    StreamBuffer uiIbo;

    GLuint shadowFramebuffer = 0;
    GLuint shadowMap = 0;
    int32_t shadowResolution = 0;
    GLint maxTextureSize = 0;
    bool inShadowPass = false;
    bool shadowReady = false;  // the shadow map was drawn this frame
    Matrix4x4 shadowViewProjection;

    bool inView = false;
    ViewSetup view;
    Matrix4x4 viewProjection;
    // Starts at 1 while a new Program carries 0, so a fresh program takes the view at its first
    // draw.
    uint32_t viewSerial = 1;
    LightingSetup lighting;
    int32_t lightCount = 0;
    // Four floats per light: the position, then the range.
    std::array<float, kMaxPixelLights * 4> lightPositionRange{};
    std::array<float, kMaxPixelLights * 3> lightColor{};
    // Four floats per light: the unit direction, then the cosine of the cone's edge or -2 for no
    // cone.
    std::array<float, kMaxPixelLights * 4> lightSpot{};

    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t drawCalls = 0;

    // The ImGui context whose renderer this backend started; null until DrawImGui does so.
    ImGuiContext* imguiContext = nullptr;

    // What is bound, so draws skip redundant changes; kUnknown after someone else touched the state.
    GLuint program = kUnknown;
    GLuint vao = kUnknown;
    GLuint texture0 = kUnknown;
    Blend blend = Blend::Unknown;
    int32_t depthTest = -1;
    int32_t depthWrite = -1;
    int32_t cull = -1;
    // The switches from depthTest to here hold 0 or 1 once set; -1 matches neither, so the next
    // setter call reaches GL.
    int32_t mirrored = -1;

    // Makes the next use of each setter go through to GL. Needed wherever outside code may have
    // changed the state, or where bindings were reset directly.
    void Forget() {
        program = vao = texture0 = kUnknown;
        blend = Blend::Unknown;
        depthTest = depthWrite = cull = mirrored = -1;
    }
    void UseProgram(GLuint id) {
        if (program != id) glUseProgram(id);
        program = id;
    }
    void BindVao(GLuint id) {
        if (vao != id) glBindVertexArray(id);
        vao = id;
    }
    // Binds to whichever unit is active, so code that switches units must return to unit 0 before
    // this runs.
    void BindTexture0(GLuint id) {
        if (texture0 != id) glBindTexture(GL_TEXTURE_2D, id);
        texture0 = id;
    }
    // The mesh's GPU copy; an upload leaves another vertex array bound.
    const GL::GpuMesh* MeshFor(const Mesh& mesh) {
        const int32_t uploadsBefore = meshes.UploadsThisFrame();
        const GL::GpuMesh* gpu = meshes.Get(mesh);
        if (meshes.UploadsThisFrame() != uploadsBefore) vao = kUnknown;
        return gpu;
    }
    // Call this before BindTexture0: when the cache reports that it touched the binding, the
    // record is dropped and the bind that follows is really made.
    GLuint SampleTexture(const Texture* texture) {
        GLuint id = textures.Sample(texture);
        if (textures.TakeTouched()) texture0 = kUnknown;
        return id;
    }
    void SetBlend(Blend mode) {
        if (blend == mode) return;
        blend = mode;
        switch (mode) {
            case Blend::Off:
            case Blend::Unknown: glDisable(GL_BLEND); break;
            case Blend::Alpha:
                glEnable(GL_BLEND);
                // Colour blends by source alpha, while alpha accumulates coverage: 0.5 drawn over
                // 0.5 leaves 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case Blend::Additive:
                glEnable(GL_BLEND);
                // Adds light to the colour and leaves the target's alpha as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
        }
    }
    void SetDepth(bool test, bool write) {
        if (depthTest != int32_t{test}) (test ? glEnable : glDisable)(GL_DEPTH_TEST);
        if (depthWrite != int32_t{write}) glDepthMask(write ? GL_TRUE : GL_FALSE);
        depthTest = test;
        depthWrite = write;
    }
    void SetCull(bool on) {
        if (cull != int32_t{on}) (on ? glEnable : glDisable)(GL_CULL_FACE);
        cull = on;
    }
    // Fronts wind clockwise seen from the camera; the view's z flip mirrors depth only, so they stay
    // clockwise on the screen. A mirroring model matrix turns them the other way.
    void SetMirrored(bool on) {
        if (mirrored != int32_t{on}) glFrontFace(on ? GL_CCW : GL_CW);
        mirrored = on;
    }

    // Runs its body once, even when a program fails to build; the draws check the program's id and
    // do nothing when it is 0.
    void BuildFixedPrograms() {
        if (builtFixedPrograms) return;
        builtFixedPrograms = true;
        sky = GL::BuildProgram(GL::ProgramKind::Sky);
        ui = GL::BuildProgram(GL::ProgramKind::UI);
        lines = GL::BuildProgram(GL::ProgramKind::Lines);
        depth = GL::BuildProgram(GL::ProgramKind::Depth);
        glGenVertexArrays(1, &emptyVao);

        glGenVertexArrays(1, &linesVao);
        glGenBuffers(1, &linesVbo.id);
        glBindVertexArray(linesVao);
        glBindBuffer(GL_ARRAY_BUFFER, linesVbo.id);
        const auto lineStride = static_cast<GLsizei>(sizeof(LineVertex));
        glEnableVertexAttribArray(GL::kPosition);
        glVertexAttribPointer(GL::kPosition, 3, GL_FLOAT, GL_FALSE, lineStride,
                              reinterpret_cast<const void*>(offsetof(LineVertex, position)));
        glEnableVertexAttribArray(GL::kColor);
        glVertexAttribPointer(GL::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, lineStride,
                              reinterpret_cast<const void*>(offsetof(LineVertex, color)));

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo.id);
        glGenBuffers(1, &uiIbo.id);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo.id);
        // This binding is stored in uiVao, so DrawUI finds its index buffer by binding the vertex
        // array. The array buffer binding is not stored and is made again at each fill.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo.id);
        const auto uiStride = static_cast<GLsizei>(sizeof(UIVertex));
        glEnableVertexAttribArray(GL::kPosition);
        glVertexAttribPointer(GL::kPosition, 3, GL_FLOAT, GL_FALSE, uiStride,
                              reinterpret_cast<const void*>(offsetof(UIVertex, position)));
        glEnableVertexAttribArray(GL::kUV);
        glVertexAttribPointer(GL::kUV, 2, GL_FLOAT, GL_FALSE, uiStride,
                              reinterpret_cast<const void*>(offsetof(UIVertex, uv0)));
        glEnableVertexAttribArray(GL::kColor);
        glVertexAttribPointer(GL::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, uiStride,
                              reinterpret_cast<const void*>(offsetof(UIVertex, color)));
        glBindVertexArray(0);
        vao = 0;
    }

    // Gives null for a variant that does not build, and the draw is then skipped.
    GL::Program* Surface(uint32_t features) {
        ENGINE_ASSERT(features < GL::kSurfaceVariants, "surface features fit the variant table");
        GL::Program& p = surface[features];
        if (p.id == 0 && !surfaceFailed[features]) {
            p = GL::BuildProgram(GL::ProgramKind::Surface, features);
            surfaceFailed[features] = p.id == 0;
            // BuildProgram changes the program in use, so the record no longer holds.
            program = kUnknown;
        }
        return p.id ? &p : nullptr;
    }

    // The lights a draw's mask picks, packed to the front so the shader loops over those alone (a skipped
    // light still costs the software rasteriser nearly a lit one).
    void UploadLights(GL::Program& p, uint32_t mask) {
        // Unlit variants have no light uniforms.
        if (p.lightCount < 0) return;
        // Drops bits beyond the lights in use: with 3 lights the mask is cut to its low 3 bits.
        // Shifting a 32-bit value by 32 is undefined, hence the separate case.
        mask &= lightCount >= 32 ? ~0u : (1u << lightCount) - 1u;
        // Uniforms stay with their program, so the same view and mask need no new upload.
        if (p.lightsSerial == viewSerial && p.lightsMask == mask) return;
        p.lightsSerial = viewSerial;
        p.lightsMask = mask;
        std::array<float, kMaxPixelLights * 4> position{};
        std::array<float, kMaxPixelLights * 3> color{};
        std::array<float, kMaxPixelLights * 4> spot{};
        GLsizei n = 0;
        for (int32_t i = 0; i < lightCount; ++i) {
            if ((mask & (1u << i)) == 0) continue;
            std::copy_n(&lightPositionRange[static_cast<size_t>(i) * 4], 4, &position[static_cast<size_t>(n) * 4]);
            std::copy_n(&lightColor[static_cast<size_t>(i) * 3], 3, &color[static_cast<size_t>(n) * 3]);
            std::copy_n(&lightSpot[static_cast<size_t>(i) * 4], 4, &spot[static_cast<size_t>(n) * 4]);
            ++n;
        }
        // With 3 lights and a mask of 5, lights 0 and 2 move to slots 0 and 1, the count is 2 and
        // the shader's mask is 3. Packing changes the indices, so the draw's own mask would no
        // longer fit.
        glUniform1i(p.lightCount, n);
        if (p.lightMask >= 0) glUniform1i(p.lightMask, static_cast<GLint>((1u << n) - 1u));
        if (n > 0) {
            glUniform4fv(p.lightPositionRange, n, position.data());
            glUniform3fv(p.lightColor, n, color.data());
            glUniform4fv(p.lightSpot, n, spot.data());
        }
    }

    // The view's matrices and lighting, uploaded to a program once per change.
    void UploadView(GL::Program& p) {
        // The program must be in use already, as glUniform writes to the current one.
        if (p.viewSerial == viewSerial) return;
        p.viewSerial = viewSerial;
        SetMatrix(p.viewProjection, viewProjection);
        SetVector3(p.cameraPosition, view.cameraPosition);
        if (p.fogMode >= 0) {
            // The shader takes 0 as no fog, 1 as linear, 2 as exponential and other values as
            // squared exponential.
            glUniform1i(p.fogMode, lighting.fog ? static_cast<GLint>(lighting.fogMode) : 0);
            SetColor3(p.fogColor, lighting.fogColor);
            // A linear fog whose end is not past its start is a wall at the start.
            const float end = std::max(lighting.fogEnd, lighting.fogStart + 1e-4f);
            if (p.fogParams >= 0) glUniform3f(p.fogParams, std::max(lighting.fogDensity, 0.0f), lighting.fogStart, end);
        }
        SetColor3(p.ambient, lighting.ambient);
        if (p.sunColor >= 0) {
            // Without a sun the colour is black, so its direction adds nothing.
            const Color sun = lighting.hasSun ? lighting.sun.color : Color::Black();
            SetColor3(p.sunColor, sun);
            Vector3 toLight = -lighting.sun.direction;
            const float length = toLight.Magnitude();
            // The shader wants the unit vector towards the sun, hence the negated direction. One
            // of zero length falls back to straight up instead of dividing by zero.
            SetVector3(p.sunToLight, length > 0.0f ? toLight / length : Vector3(0.0f, 1.0f, 0.0f));
        }
        SetMatrix(p.shadowMatrix, lighting.shadowMatrix);
        if (p.shadowStrength >= 0) glUniform1f(p.shadowStrength, std::clamp(lighting.shadowStrength, 0.0f, 1.0f));
    }

    // Called once, from the destructor, with the GL context still current. The caches are emptied
    // here, so the mesh cache's own destructor finds nothing left to free.
    void ReleaseGL() {
        meshes.Clear();
        textures.Clear();
        for (auto& p : surface) GL::DestroyProgram(p);
        GL::DestroyProgram(sky);
        GL::DestroyProgram(ui);
        GL::DestroyProgram(lines);
        GL::DestroyProgram(depth);
        const GLuint vaos[] = {emptyVao, linesVao, uiVao};
        for (GLuint v : vaos)
            if (v) glDeleteVertexArrays(1, &v);
        const GLuint buffers[] = {linesVbo.id, uiVbo.id, uiIbo.id};
        for (GLuint b : buffers)
            if (b) glDeleteBuffers(1, &b);
        if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
        if (shadowMap) glDeleteTextures(1, &shadowMap);
    }
};

GLRenderBackend::GLRenderBackend() : state_(std::make_unique<State>()) {}

GLRenderBackend::~GLRenderBackend() {
    // The ImGui shutdown acts on the current context, so it runs only when that is the one this
    // backend set up and its renderer is still there.
    if (state_->imguiContext && ImGui::GetCurrentContext() == state_->imguiContext &&
        ImGui::GetIO().BackendRendererUserData)
        ImGui_ImplOpenGL3_Shutdown();
    state_->ReleaseGL();
}

// Builds what is needed on the first call, then brings GL to a known state, whatever ran between
// frames. Negative sizes count as 0.
void GLRenderBackend::BeginFrame(int32_t screenWidth, int32_t screenHeight) {
    State& s = *state_;
    s.BuildFixedPrograms();
    // Comes before the setters below; otherwise they would trust last frame's record and skip
    // calls that are needed.
    s.Forget();
    s.drawCalls = 0;
    s.shadowReady = false;
    s.inView = false;
    s.screenWidth = std::max(screenWidth, 0);
    s.screenHeight = std::max(screenHeight, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glViewport(0, 0, s.screenWidth, s.screenHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Clearing obeys the scissor and the colour, depth and stencil masks, so these are opened
    // before glClear.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    s.SetMirrored(false);
    glCullFace(GL_BACK);
    // Less-or-equal lets the sky, drawn at exactly the far depth, pass where the buffer still
    // holds its cleared value.
    glDepthFunc(GL_LEQUAL);
    s.SetDepth(true, true);
    s.SetBlend(Blend::Off);
    s.SetCull(true);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Opens a depth-only pass into a square map that is kept between frames and reallocated only when
// the resolution changes. A resolution of 0 or less opens nothing: the caster draws and
// EndShadowPass then do nothing, and unless another pass ends this frame, surfaces are drawn
// without shadows.
void GLRenderBackend::BeginShadowPass(const Matrix4x4& lightViewProjection, int32_t resolution) {
    State& s = *state_;
    if (s.maxTextureSize == 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s.maxTextureSize);
    // A request for 8192 on a GPU limited to 4096 gives 4096.
    resolution = std::clamp(resolution, 0, static_cast<int32_t>(s.maxTextureSize));
    if (resolution <= 0) return;
    if (s.shadowMap == 0 || s.shadowResolution != resolution) {
        if (s.shadowMap == 0) glGenTextures(1, &s.shadowMap);
        if (s.shadowFramebuffer == 0) glGenFramebuffers(1, &s.shadowFramebuffer);
        glBindTexture(GL_TEXTURE_2D, s.shadowMap);
        s.texture0 = kUnknown;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The shader samples through sampler2DShadow, which needs comparison switched on; a texel
        // counts as lit when the reference depth is at most the stored one. With linear filtering
        // the results are blended, which softens the edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.shadowMap, 0);
        const GLenum none = GL_NONE;
        // The framebuffer has no colour attachment, so drawing to and reading from colour are
        // turned off.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        s.shadowResolution = resolution;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFramebuffer);
    glViewport(0, 0, resolution, resolution);
    glDisable(GL_SCISSOR_TEST);
    // Depth writes must be on before the clear below, which the depth mask would otherwise block.
    s.SetDepth(true, true);
    s.SetBlend(Blend::Off);
    // Both faces cast, so open meshes (road planes, quads) shadow too; the offset keeps surfaces off themselves.
    s.SetCull(false);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 4.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    s.shadowViewProjection = lightViewProjection;
    s.inShadowPass = true;
    if (s.depth.id) {
        s.UseProgram(s.depth.id);
        // The light's matrix is set once per pass; each caster then uploads only its model matrix.
        SetMatrix(s.depth.viewProjection, lightViewProjection);
        s.depth.viewSerial = 0;
    }
}

// Ignored outside a shadow pass, as are empty meshes and submesh numbers out of range. Culling
// stays off throughout the pass, so a mirrored model needs no care here.
void GLRenderBackend::DrawShadowCaster(const DrawCommand& command) {
    State& s = *state_;
    if (!s.inShadowPass || !command.mesh || s.depth.id == 0) return;
    const GL::GpuMesh* mesh = s.MeshFor(*command.mesh);
    if (!mesh || command.submesh < 0 || command.submesh >= static_cast<int32_t>(mesh->submeshes.size())) return;
    const auto range = mesh->submeshes[static_cast<size_t>(command.submesh)];
    if (range.count == 0) return;
    s.UseProgram(s.depth.id);
    SetMatrix(s.depth.model, command.model);
    s.BindVao(mesh->vao);
    // GL takes the start as a byte offset into the bound index buffer: a first index of 36 becomes
    // 144.
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(range.first) * sizeof(uint32_t)));
    ++s.drawCalls;
}

// Returns to the screen's framebuffer and viewport, so a shadow pass belongs before BeginView, not
// inside a view. Only a finished pass sets shadowReady, which lets Draw choose shadowed variants.
void GLRenderBackend::EndShadowPass() {
    State& s = *state_;
    if (!s.inShadowPass) return;
    s.inShadowPass = false;
    s.shadowReady = true;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.screenWidth, s.screenHeight);
}

// Makes the view current and clears what it asks for. Lighting carries over from the previous view
// until SetLighting replaces it.
void GLRenderBackend::BeginView(const ViewSetup& view) {
    State& s = *state_;
    s.view = view;
    s.viewProjection = view.projection * view.view;
    // Makes UploadView and UploadLights send their values again to each program drawn with from
    // now on.
    ++s.viewSerial;
    s.inView = true;
    glBindFramebuffer(GL_FRAMEBUFFER, view.target ? s.textures.Framebuffer(*view.target) : 0);
    const PixelRect& v = view.viewport;
    glViewport(v.x, v.y, v.width, v.height);
    // glClear ignores the viewport, so the scissor is what keeps a view covering part of the
    // screen from wiping the rest.
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.width, v.height);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The previous view may have ended with depth writes off, and the depth clear below would then
    // do nothing.
    s.SetDepth(true, true);
    s.SetCull(true);
    GLbitfield clear = 0;
    if (view.clearColor) {
        const Color& c = view.clearColorValue;
        glClearColor(c.r, c.g, c.b, c.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear) glClear(clear);
}

// Copies the lighting and lays the lights out in flat arrays for UploadLights. Lights past
// kMaxPixelLights are left out, so the order of the list decides which ones stay.
void GLRenderBackend::SetLighting(const LightingSetup& lighting) {
    State& s = *state_;
    s.lighting = lighting;
    ++s.viewSerial;
    s.lightCount = static_cast<int32_t>(std::min<size_t>(lighting.lights.size(), kMaxPixelLights));
    for (int32_t i = 0; i < s.lightCount; ++i) {
        const LightData& l = lighting.lights[static_cast<size_t>(i)];
        const auto i3 = static_cast<size_t>(i) * 3;
        const auto i4 = static_cast<size_t>(i) * 4;
        s.lightPositionRange[i4 + 0] = l.position.x;
        s.lightPositionRange[i4 + 1] = l.position.y;
        s.lightPositionRange[i4 + 2] = l.position.z;
        s.lightPositionRange[i4 + 3] = std::max(l.range, 1e-4f);
        s.lightColor[i3 + 0] = l.color.r;
        s.lightColor[i3 + 1] = l.color.g;
        s.lightColor[i3 + 2] = l.color.b;
        const float length = l.direction.Magnitude();
        // The cone test takes a dot product with this vector and needs it at unit length; a zero
        // direction becomes the z axis.
        const Vector3 dir = length > 0.0f ? l.direction / length : Vector3(0.0f, 0.0f, 1.0f);
        s.lightSpot[i4 + 0] = dir.x;
        s.lightSpot[i4 + 1] = dir.y;
        s.lightSpot[i4 + 2] = dir.z;
        // The cosine of the half cone; below -1 marks a point light.
        const float halfCone = std::clamp(l.spotAngle, 0.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
        // A spot angle of 60 gives a half cone of 30 degrees and a cosine of about 0.866. The -2
        // for other lights lies below the shader's limit of -1.5, which no cosine can reach.
        s.lightSpot[i4 + 3] = l.type == LightType::Spot ? std::cos(halfCone) : -2.0f;
    }
}

// Lies at the far plane and writes no depth, so drawn after the opaque surfaces it fills only the
// pixels they left open.
void GLRenderBackend::DrawSky(const Color& zenith, const Color& horizon, const Color& ground) {
    State& s = *state_;
    if (!s.inView || s.sky.id == 0) return;
    s.UseProgram(s.sky.id);
    SetMatrix(s.sky.inverseViewProjection, s.viewProjection.Inverse());
    SetColor3(s.sky.zenith, zenith);
    SetColor3(s.sky.horizon, horizon);
    SetColor3(s.sky.ground, ground);
    s.SetDepth(true, false);
    s.SetBlend(Blend::Off);
    s.SetCull(false);
    s.BindVao(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++s.drawCalls;
}

// Picks the program variant from the material and the lighting, uploads what that program lacks,
// then draws one submesh. Missing meshes or materials, empty ranges and submesh numbers out of
// range are skipped without a message.
void GLRenderBackend::Draw(const DrawCommand& command) {
    State& s = *state_;
    if (!s.inView || !command.mesh || !command.material) return;
    const GL::GpuMesh* mesh = s.MeshFor(*command.mesh);
    if (!mesh || command.submesh < 0 || command.submesh >= static_cast<int32_t>(mesh->submeshes.size())) return;
    const auto range = mesh->submeshes[static_cast<size_t>(command.submesh)];
    if (range.count == 0) return;

    const Material& material = *command.material;
    // A material without a shader is drawn as lit.
    const ShaderKind kind = material.GetShader() ? material.GetShader()->Kind() : ShaderKind::Lit;
    const bool lit = kind == ShaderKind::Lit || kind == ShaderKind::Transparent;
    uint32_t features = 0;
    if (lit) {
        features |= GL::kLit | GL::kFog;
        if (material.IsKeywordEnabled("_EMISSION")) features |= GL::kEmission;
        // Needs all three: the draw's wish, the lighting's switch and a map finished this frame. A
        // lit draw with emission and shadows has features 1 + 2 + 4 + 8 = 15, the last entry of
        // the table.
        if (command.receiveShadows && s.lighting.shadows && s.shadowReady) features |= GL::kShadows;
    } else if (kind != ShaderKind::Particles) {
        features |= GL::kFog;
    }
    GL::Program* program = s.Surface(features);
    if (!program) return;
    GL::Program& p = *program;

    // Fetched before the program and texture are bound, since the cache may change the texture
    // binding while it prepares the image.
    const GLuint texture = s.SampleTexture(material.mainTexture());
    s.UseProgram(p.id);
    s.UploadView(p);
    SetMatrix(p.model, command.model);
    // Costs an inverse, so it is worked out only for variants that use normals.
    if (p.normalMatrix >= 0) SetMatrix(p.normalMatrix, NormalMatrix(command.model));
    const Color color = material.color();
    if (p.color >= 0) glUniform4f(p.color, color.r, color.g, color.b, color.a);
    s.UploadLights(p, command.lightMask);
    if (p.emission >= 0) SetColor3(p.emission, material.GetColor("_EmissionColor"));
    s.BindTexture0(texture);
    // The shadow map goes to its own unit, and unit 0 is made active again because BindTexture0
    // relies on it.
    if (features & GL::kShadows) {
        glActiveTexture(GL_TEXTURE0 + GL::kShadowMapUnit);
        glBindTexture(GL_TEXTURE_2D, s.shadowMap);
        glActiveTexture(GL_TEXTURE0);
    }

    switch (kind) {
        case ShaderKind::Transparent:
            s.SetBlend(Blend::Alpha);
            // Blended surfaces are tested against depth but do not write it, so they do not hide
            // what is drawn behind them later.
            s.SetDepth(true, false);
            s.SetCull(true);
            break;
        case ShaderKind::Particles:
            s.SetBlend(material.GetFloat("_Additive") > 0.5f ? Blend::Additive : Blend::Alpha);
            s.SetDepth(true, false);
            // Particles are visible from both sides.
            s.SetCull(false);
            break;
        default:
            s.SetBlend(Blend::Off);
            s.SetDepth(true, true);
            s.SetCull(true);
            break;
    }
    // Flips the front face for mirrored models; with culling on, their outer faces would otherwise
    // vanish.
    s.SetMirrored(Mirrors(command.model));
    s.BindVao(mesh->vao);
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(range.first) * sizeof(uint32_t)));
    ++s.drawCalls;
}

// Takes the vertices in pairs, one line each, and blends them over the view without writing depth.
void GLRenderBackend::DrawLines(std::span<const LineVertex> lines) {
    State& s = *state_;
    // A last vertex without a partner is dropped: 5 vertices draw 2 lines.
    const size_t count = lines.size() - lines.size() % 2;
    if (!s.inView || count == 0 || s.lines.id == 0) return;
    s.UseProgram(s.lines.id);
    s.UploadView(s.lines);
    s.SetBlend(Blend::Alpha);
    s.SetDepth(true, false);
    s.BindVao(s.linesVao);
    // Binding the vertex array does not restore this binding, and Fill writes to whatever buffer
    // is bound.
    glBindBuffer(GL_ARRAY_BUFFER, s.linesVbo.id);
    s.linesVbo.Fill(GL_ARRAY_BUFFER, lines.data(), static_cast<GLsizeiptr>(count * sizeof(LineVertex)));
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(count));
    ++s.drawCalls;
}

void GLRenderBackend::EndView() {
    State& s = *state_;
    s.inView = false;
    glDisable(GL_SCISSOR_TEST);
    // Only a view with its own target moved the framebuffer away from the screen.
    if (s.view.target) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Ends any view and prepares the whole screen for interface draws, without depth or culling. The
// stencil starts at 0, the level that the outermost mask expects.
void GLRenderBackend::BeginUI(int32_t screenWidth, int32_t screenHeight) {
    State& s = *state_;
    s.inView = false;
    s.screenWidth = std::max(screenWidth, 0);
    s.screenHeight = std::max(screenHeight, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.screenWidth, s.screenHeight);
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    s.SetDepth(false, false);
    s.SetCull(false);
    s.SetBlend(Blend::Alpha);
    if (s.ui.id) {
        s.UseProgram(s.ui.id);
        // The shader divides by this size, so a side of 0 is sent as 1.
        if (s.ui.screenSize >= 0)
            glUniform2f(s.ui.screenSize, static_cast<float>(std::max(s.screenWidth, 1)),
                        static_cast<float>(std::max(s.screenHeight, 1)));
    }
}

// Draws one batch of triangles with its own clipping, stencil and colour mask. A trailing partial
// triangle is dropped: 8 indices draw 2 triangles. One bad index drops the whole batch.
void GLRenderBackend::DrawUI(const UIDrawCommand& command) {
    State& s = *state_;
    const size_t indexCount = command.indices.size() - command.indices.size() % 3;
    if (s.ui.id == 0 || command.vertices.empty() || indexCount == 0) return;
    // An index past the vertices would read outside the buffer.
    const auto vertexCount = static_cast<int32_t>(command.vertices.size());
    for (size_t i = 0; i < indexCount; ++i) {
        const int32_t index = command.indices[i];
        if (index < 0 || index >= vertexCount) return;
    }

    const GLuint texture = s.SampleTexture(command.texture);
    s.UseProgram(s.ui.id);
    const Color& c = command.color;
    if (s.ui.color >= 0) glUniform4f(s.ui.color, c.r, c.g, c.b, c.a);
    s.BindTexture0(texture);
    s.SetBlend(Blend::Alpha);
    s.SetDepth(false, false);
    s.SetCull(false);

    if (command.scissor) {
        glEnable(GL_SCISSOR_TEST);
        const PixelRect& r = command.scissorRect;
        glScissor(r.x, r.y, std::max(r.width, 0), std::max(r.height, 0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // The stencil holds the nesting depth of masks, here taken as an 8-bit value.
    const GLint ref = std::clamp(command.stencilRef, 0, 255);
    switch (command.stencil) {
        case StencilMode::None: glDisable(GL_STENCIL_TEST); break;
        case StencilMode::Write:
            glEnable(GL_STENCIL_TEST);
            // A mask of level 2 passes only where the stencil holds 1, and raises it to 2 there,
            // so a nested mask never reaches outside its parent.
            glStencilFunc(GL_EQUAL, std::max(ref - 1, 0), 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            break;
        case StencilMode::Test:
            glEnable(GL_STENCIL_TEST);
            // Content shows only where the masks around it have built up exactly this level, and
            // leaves the stencil alone.
            glStencilFunc(GL_EQUAL, ref, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            break;
        case StencilMode::Erase:
            glEnable(GL_STENCIL_TEST);
            // Undoes Write: drawing the same shape with level 2 lowers 2 back to 1, so that the
            // parent's content can go on.
            glStencilFunc(GL_EQUAL, ref, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            break;
    }
    // With colour writes off, a mask shapes the stencil without being seen.
    const GLboolean write = command.colorWrite ? GL_TRUE : GL_FALSE;
    glColorMask(write, write, write, write);

    s.BindVao(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo.id);
    s.uiVbo.Fill(GL_ARRAY_BUFFER, command.vertices.data(),
                 static_cast<GLsizeiptr>(command.vertices.size() * sizeof(UIVertex)));
    // Goes into uiIbo because uiVao is bound; with another vertex array bound, this would
    // overwrite that one's index buffer. The indices were checked to be non-negative, so they can
    // be read as unsigned.
    s.uiIbo.Fill(GL_ELEMENT_ARRAY_BUFFER, command.indices.data(),
                 static_cast<GLsizeiptr>(indexCount * sizeof(int32_t)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
    ++s.drawCalls;

    // Restored at once, since later clears and draws count on an open colour mask and no clipping.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
}

// Starts ImGui's OpenGL renderer on the first call for a context that has none, then draws over
// the screen. It does nothing without draw data or a current context, or when the renderer fails
// to start.
void GLRenderBackend::DrawImGui(ImDrawData* data) {
    State& s = *state_;
    if (!data || !ImGui::GetCurrentContext()) return;
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (!ImGui::GetIO().BackendRendererUserData) {
        if (!ImGui_ImplOpenGL3_Init(GL::ImGuiGlslVersion())) return;
        s.imguiContext = context;
    }
    if (context != s.imguiContext) return;  // another renderer drives this context
    ImGui_ImplOpenGL3_NewFrame();
    // Draw data made before the renderer existed names no texture for the font atlas.
    const ImTextureID fonts = ImGui::GetIO().Fonts->TexID;
    for (int i = 0; i < data->CmdListsCount; ++i)
        for (ImDrawCmd& command : data->CmdLists[i]->CmdBuffer)
            if (!command.TextureId) command.TextureId = fonts;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_STENCIL_TEST);
    ImGui_ImplOpenGL3_RenderDrawData(data);
    for (int i = 0; i < data->CmdListsCount; ++i) s.drawCalls += data->CmdLists[i]->CmdBuffer.Size;
    // ImGui's renderer makes its own GL calls past State's setters, so the record is dropped.
    s.Forget();
    glActiveTexture(GL_TEXTURE0);
}

// Frees the copies of destroyed meshes and textures once the frame's draws are issued, then leaves
// GL with nothing bound and its masks open for whatever runs next.
void GLRenderBackend::EndFrame() {
    State& s = *state_;
    s.inView = false;
    s.meshes.CollectDead();
    s.textures.CollectDead();
    s.meshes.ResetFrameCounters();
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // The calls above went around the setters, and collecting may have deleted objects that the
    // record still names.
    s.Forget();
}

// Copies the screen's back buffer, bottom row first, and has to run before the buffers are
// swapped, since their contents are undefined afterwards. Without a screen size it returns false
// and leaves the arguments alone.
bool GLRenderBackend::ReadScreen(std::vector<Color32>& pixels, int32_t& width, int32_t& height) {
    const State& s = *state_;
    if (s.screenWidth <= 0 || s.screenHeight <= 0) return false;
    width = s.screenWidth;
    height = s.screenHeight;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    GLint readFramebuffer = 0;
    // Remembered and put back below, so that reading does not disturb a framebuffer bound for
    // reading elsewhere.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    return true;
}

// Deleting a bound vertex array unbinds it, and GL may hand the same name out again; a kept record
// would then make BindVao skip a bind that is needed.
void GLRenderBackend::Release(const Mesh* mesh) {
    state_->meshes.Release(mesh);
    state_->vao = kUnknown;
}

// Forgets the binding for the same reason as with meshes: a new texture may get the old one's
// name.
void GLRenderBackend::Release(const Texture* texture) {
    state_->textures.Release(texture);
    state_->texture0 = kUnknown;
}

int32_t GLRenderBackend::DrawCallsThisFrame() const { return state_->drawCalls; }

}  // namespace Engine
