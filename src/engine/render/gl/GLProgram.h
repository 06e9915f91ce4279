#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <string>

namespace Engine::GL {

// Vertex inputs shared by every program.
enum Attribute : GLuint { kPosition = 0, kNormal = 1, kUV = 2, kColor = 3 };

// Texture units.
inline constexpr GLint kMainTextureUnit = 0;
inline constexpr GLint kShadowMapUnit = 1;

// What a surface program computes beyond colour x texture x vertex colour.
enum SurfaceFeature : uint32_t {
    kLit = 1u << 0,
    kEmission = 1u << 1,
    kShadows = 1u << 2,
    kFog = 1u << 3,
};
inline constexpr uint32_t kSurfaceVariants = 16;

enum class ProgramKind { Surface, Sky, UI, Lines, Depth };

// A linked program with the locations of every uniform any of the programs uses (-1 when it has none).
struct Program {
    GLuint id = 0;
    uint32_t viewSerial = 0;  // the view and lighting last uploaded to it
    uint32_t lightsSerial = 0;  // the view whose lights lightsMask picked
    uint32_t lightsMask = 0;

    GLint model = -1;
    GLint normalMatrix = -1;
    GLint viewProjection = -1;
    GLint inverseViewProjection = -1;
    GLint shadowMatrix = -1;
    GLint color = -1;
    GLint mainTex = -1;
    GLint cameraPosition = -1;
    GLint fogMode = -1;
    GLint fogColor = -1;
    GLint fogParams = -1;
    GLint ambient = -1;
    GLint sunColor = -1;
    GLint sunToLight = -1;
    GLint lightCount = -1;
    GLint lightMask = -1;
    GLint lightPositionRange = -1;
    GLint lightColor = -1;
    GLint lightSpot = -1;
    GLint emission = -1;
    GLint shadowMap = -1;
    GLint shadowStrength = -1;
    GLint screenSize = -1;
    GLint zenith = -1;
    GLint horizon = -1;
    GLint ground = -1;
};

// The GLSL header: "#version 330 core" for desktop GL, else "#version 300 es" with precisions.
std::string ShaderHeader(bool desktop);
// The header for the current context.
std::string ShaderHeader();
// The version string ImGui's renderer takes for the current context.
const char* ImGuiGlslVersion();

// Compiles and links; features apply to surface programs only. An id of 0 (and a logged error) on failure.
Program BuildProgram(ProgramKind kind, uint32_t features = 0);
Program BuildProgram(ProgramKind kind, uint32_t features, const std::string& header);
void DestroyProgram(Program& program);

}  // namespace Engine::GL
