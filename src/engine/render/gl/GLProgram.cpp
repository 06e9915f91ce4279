/*
 * Holds the GLSL sources for the surface, sky, interface, line and depth programs and builds them
 * for desktop GL or GL ES. Each source is compiled behind a version header and a set of defines,
 * so the one surface source serves all feature combinations. BuildProgram compiles both stages,
 * links them, looks up the uniform locations and assigns the sampler units. A failure is logged
 * and comes back as an id of 0. Building needs a current GL context, and a successful build leaves
 * no program in use.
 */
#include "engine/render/gl/GLProgram.h"

#include <string_view>
#include <vector>

#include "engine/io/Log.h"
#include "engine/render/RenderBackend.h"

namespace Engine::GL {
namespace {

// The attribute locations must match the Attribute enum, which the vertex arrays are set up with.
// The normal is left unnormalised here, as the fragment stage divides by its length after
// interpolation.
constexpr std::string_view kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_normalMatrix;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
#ifdef SHADOWS
uniform mat4 u_shadowMatrix;
out vec4 v_shadow;
#endif
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = mat3(u_normalMatrix) * a_normal;
    v_uv = a_uv;
    v_color = a_color;
#ifdef SHADOWS
    v_shadow = u_shadowMatrix * world;
#endif
    gl_Position = u_viewProjection * world;
}
)";

// Lights add up on the ambient term, then emission and fog follow, so fog also covers glowing
// surfaces. A light at half its range keeps (1 - 0.25) squared, or 0.5625, and reaches zero at the
// range itself. A spot fades in from its edge cosine to a quarter of the way towards 1: an edge of
// 0.5 reaches full strength at 0.625. A spot.w of -1.5 or less means there is no cone. Points
// outside the shadow map count as lit.
constexpr std::string_view kSurfaceFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform vec3 u_cameraPosition;
#ifdef FOG
uniform int u_fogMode;
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;
#endif
#ifdef LIT
uniform vec3 u_ambient;
uniform vec3 u_sunColor;
uniform vec3 u_sunToLight;
uniform int u_lightCount;
uniform int u_lightMask;
uniform vec4 u_lightPositionRange[MAX_LIGHTS];
uniform vec3 u_lightColor[MAX_LIGHTS];
uniform vec4 u_lightSpot[MAX_LIGHTS];
#endif
#ifdef EMISSION
uniform vec3 u_emission;
#endif
#ifdef SHADOWS
in vec4 v_shadow;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowStrength;

float SunVisibility() {
    vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Linear comparison filtering averages the four nearest texels.
    float lit = texture(u_shadowMap, vec3(p.xy, p.z - 0.0015));
    return 1.0 - u_shadowStrength * (1.0 - lit);
}
#endif

void main() {
    vec4 albedo = u_color * texture(u_mainTex, v_uv) * v_color;
    vec3 rgb = albedo.rgb;
#ifdef LIT
    float normalLength = length(v_normal);
    vec3 n = normalLength > 0.0 ? v_normal / normalLength : vec3(0.0, 1.0, 0.0);
    float sun = max(dot(n, u_sunToLight), 0.0);
#ifdef SHADOWS
    if (sun > 0.0) sun *= SunVisibility();
#endif
    vec3 light = u_ambient + u_sunColor * sun;
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= u_lightCount) break;
        if ((u_lightMask & (1 << i)) == 0) continue;
        vec3 toLight = u_lightPositionRange[i].xyz - v_world;
        float range = u_lightPositionRange[i].w;
        float d = length(toLight);
        if (d >= range) continue;
        vec3 l = toLight / max(d, 1e-4);
        float q = d / range;
        float falloff = (1.0 - q * q) * (1.0 - q * q);
        vec4 spot = u_lightSpot[i];
        if (spot.w > -1.5) falloff *= smoothstep(spot.w, mix(spot.w, 1.0, 0.25), dot(-l, spot.xyz));
        light += u_lightColor[i] * (max(dot(n, l), 0.0) * falloff);
    }
    rgb *= light;
#endif
#ifdef EMISSION
    rgb += u_emission;
#endif
#ifdef FOG
    if (u_fogMode != 0) {
        float d = length(v_world - u_cameraPosition);
        float f;
        if (u_fogMode == 1) f = (u_fogParams.z - d) / (u_fogParams.z - u_fogParams.y);
        else if (u_fogMode == 2) f = exp(-u_fogParams.x * d);
        else f = exp(-(u_fogParams.x * d) * (u_fogParams.x * d));
        rgb = mix(u_fogColor, rgb, clamp(f, 0.0, 1.0));
    }
#endif
    o_color = vec4(rgb, albedo.a);
}
)";

// One triangle over the whole target at the far plane.
constexpr std::string_view kSkyVertex = R"(
out vec2 v_clip;
void main() {
    v_clip = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(v_clip, 1.0, 1.0);
}
)";

// Unprojects the pixel on the near and far planes to get the view ray, whose normalised height
// picks the colour. The blend leaves the horizon quickly: a height of 0.5 gives 1 - 0.125, or
// 0.875 of the zenith colour, and -0.5 gives as much of the ground colour.
constexpr std::string_view kSkyFragment = R"(
in vec2 v_clip;
layout(location = 0) out vec4 o_color;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
void main() {
    vec4 nearPoint = u_inverseViewProjection * vec4(v_clip, -1.0, 1.0);
    vec4 farPoint = u_inverseViewProjection * vec4(v_clip, 1.0, 1.0);
    vec3 ray = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    float h = clamp(ray.y / max(length(ray), 1e-6), -1.0, 1.0);
    float t = 1.0 - pow(1.0 - abs(h), 3.0);
    o_color = vec4(mix(u_horizon, h >= 0.0 ? u_zenith : u_ground, t), 1.0);
}
)";

// Interface vertices are in screen pixels from the bottom-left corner.
constexpr std::string_view kUIVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.xy / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view kUIFragment = R"(
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
void main() { o_color = u_color * texture(u_mainTex, v_uv) * v_color; }
)";

// Line positions are already in world space, so there is no model matrix.
constexpr std::string_view kLinesVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

constexpr std::string_view kLinesFragment = R"(
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() { o_color = v_color; }
)";

// Applies the model and the light's matrix in the same order as the surface program computes
// v_shadow, so the depths of the two can be compared.
constexpr std::string_view kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProjection;
void main() { gl_Position = u_viewProjection * (u_model * vec4(a_position, 1.0)); }
)";

// Nothing to output: depth is written without the fragment stage's help.
constexpr std::string_view kDepthFragment = R"(
void main() {}
)";

// Returns 0 on failure, after logging the compiler's message and deleting the shader; otherwise
// the caller owns the shader.
GLuint Compile(GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the text stays terminated even when the driver reports no log.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    Log::Error(std::string("GL shader compile failed: ") + log.data());
    glDeleteShader(shader);
    return 0;
}

// MAX_LIGHTS sizes the shader's light arrays from the same constant that sizes the arrays on the
// CPU side. Feature bits become defines for surface programs only: kLit | kFog, which is 9, adds
// LIT and FOG.
std::string Defines(ProgramKind kind, uint32_t features) {
    std::string d = "#define MAX_LIGHTS " + std::to_string(kMaxPixelLights) + "\n";
    if (kind != ProgramKind::Surface) return d;
    if (features & kLit) d += "#define LIT\n";
    if (features & kEmission) d += "#define EMISSION\n";
    if (features & kShadows) d += "#define SHADOWS\n";
    if (features & kFog) d += "#define FOG\n";
    return d;
}

// A uniform that the program lacks, or that the compiler dropped as unused, gets -1. The renderer
// reads that as a sign to skip the upload. For an array the plain name gives the location of its
// first element.
void FindUniforms(Program& p) {
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.model = at("u_model");
    p.normalMatrix = at("u_normalMatrix");
    p.viewProjection = at("u_viewProjection");
    p.inverseViewProjection = at("u_inverseViewProjection");
    p.shadowMatrix = at("u_shadowMatrix");
    p.color = at("u_color");
    p.mainTex = at("u_mainTex");
    p.cameraPosition = at("u_cameraPosition");
    p.fogMode = at("u_fogMode");
    p.fogColor = at("u_fogColor");
    p.fogParams = at("u_fogParams");
    p.ambient = at("u_ambient");
    p.sunColor = at("u_sunColor");
    p.sunToLight = at("u_sunToLight");
    p.lightCount = at("u_lightCount");
    p.lightMask = at("u_lightMask");
    p.lightPositionRange = at("u_lightPositionRange");
    p.lightColor = at("u_lightColor");
    p.lightSpot = at("u_lightSpot");
    p.emission = at("u_emission");
    p.shadowMap = at("u_shadowMap");
    p.shadowStrength = at("u_shadowStrength");
    p.screenSize = at("u_screenSize");
    p.zenith = at("u_zenith");
    p.horizon = at("u_horizon");
    p.ground = at("u_ground");
}

}  // namespace

// Asks the current context which kind of GL it is, so one must be current.
std::string ShaderHeader() { return ShaderHeader(epoxy_is_desktop_gl()); }

// GL ES gives fragment shaders no default precision for float or sampler2DShadow, so the header
// has to declare them.
std::string ShaderHeader(bool desktop) {
    if (desktop) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
}

// Has no line end, as ImGui's renderer adds one itself.
const char* ImGuiGlslVersion() { return epoxy_is_desktop_gl() ? "#version 330 core" : "#version 300 es"; }

Program BuildProgram(ProgramKind kind, uint32_t features) { return BuildProgram(kind, features, ShaderHeader()); }

Program BuildProgram(ProgramKind kind, uint32_t features, const std::string& header) {
    std::string_view vertex;
    std::string_view fragment;
    switch (kind) {
        case ProgramKind::Surface: vertex = kSurfaceVertex; fragment = kSurfaceFragment; break;
        case ProgramKind::Sky: vertex = kSkyVertex; fragment = kSkyFragment; break;
        case ProgramKind::UI: vertex = kUIVertex; fragment = kUIFragment; break;
        case ProgramKind::Lines: vertex = kLinesVertex; fragment = kLinesFragment; break;
        case ProgramKind::Depth: vertex = kDepthVertex; fragment = kDepthFragment; break;
    }
    // GLSL wants #version ahead of everything but comments and white space, so the header comes
    // before the defines.
    const std::string head = header + Defines(kind, features);
    Program p;
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    GLuint vs = Compile(GL_VERTEX_SHADER, head + std::string(vertex));
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + std::string(fragment));
    if (vs == 0 || fs == 0) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return p;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // A shader still attached to a program is only marked for deletion; detaching lets the deletes
    // below take effect at once.
    glDetachShader(p.id, vs);
    glDetachShader(p.id, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(p.id, sizeof(log), nullptr, log);
        Log::Error(std::string("GL program link failed: ") + log);
        glDeleteProgram(p.id);
        p.id = 0;
        return p;
    }
    FindUniforms(p);
    // glUniform writes to the program in use, so it is made current first. Sampler units stay with
    // the program, so setting them once here is enough.
    glUseProgram(p.id);
    if (p.mainTex >= 0) glUniform1i(p.mainTex, kMainTextureUnit);
    if (p.shadowMap >= 0) glUniform1i(p.shadowMap, kShadowMapUnit);
    // Callers that remember the program in use have to forget it after a build.
    glUseProgram(0);
    return p;
}

// The reset also clears the locations and serials, so a second call does nothing and a program
// built later in its place takes the view and lights afresh.
void DestroyProgram(Program& program) {
    if (program.id) glDeleteProgram(program.id);
    program = Program{};
}

}  // namespace Engine::GL
