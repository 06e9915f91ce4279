/*
 * Holds the scene-wide ambient light, fog and sky colours in one shared record that the getters
 * read and the setters overwrite. Getters hand out copies, so editing a returned colour changes
 * nothing until it goes back through its setter. Values are stored exactly as given.
 */
#include "engine/render/RenderSettings.h"

namespace Engine {
namespace {
// The initialisers here are the single source of the defaults, so a field added with one is
// covered by Reset as well.
struct Settings {
    Color ambient{0.35f, 0.38f, 0.45f, 1.0f};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.7f, 0.78f, 0.86f, 1.0f};
    float fogDensity = 0.01f;
    float fogStart = 80.0f;
    float fogEnd = 600.0f;
    Color sky{0.25f, 0.45f, 0.8f, 1.0f};
    Color horizon{0.72f, 0.82f, 0.92f, 1.0f};
    Color ground{0.35f, 0.33f, 0.3f, 1.0f};
};
// Built on the first call, so static initialisers in other source files can use the settings
// before main starts.
Settings& S() {
    static Settings s;
    return s;
}
}  // namespace

Color RenderSettings::AmbientLight() { return S().ambient; }
void RenderSettings::SetAmbientLight(const Color& color) { S().ambient = color; }
bool RenderSettings::Fog() { return S().fog; }
void RenderSettings::SetFog(bool enabled) { S().fog = enabled; }
FogMode RenderSettings::GetFogMode() { return S().fogMode; }
void RenderSettings::SetFogMode(FogMode mode) { S().fogMode = mode; }
Color RenderSettings::FogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(const Color& color) { S().fogColor = color; }
float RenderSettings::FogDensity() { return S().fogDensity; }
void RenderSettings::SetFogDensity(float density) { S().fogDensity = density; }
float RenderSettings::FogStartDistance() { return S().fogStart; }
void RenderSettings::SetFogStartDistance(float distance) { S().fogStart = distance; }
float RenderSettings::FogEndDistance() { return S().fogEnd; }
void RenderSettings::SetFogEndDistance(float distance) { S().fogEnd = distance; }
Color RenderSettings::SkyColor() { return S().sky; }
void RenderSettings::SetSkyColor(const Color& color) { S().sky = color; }
Color RenderSettings::HorizonColor() { return S().horizon; }
void RenderSettings::SetHorizonColor(const Color& color) { S().horizon = color; }
Color RenderSettings::GroundColor() { return S().ground; }
void RenderSettings::SetGroundColor(const Color& color) { S().ground = color; }
// Overwrites the record in place with a freshly built one, which returns each field to its
// initialiser.
void RenderSettings::Reset() { S() = Settings{}; }

}  // namespace Engine
