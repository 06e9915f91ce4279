#pragma once
#include <cstdint>

namespace Game::Scripts::Settings {

// Graphics setting keys; the numbers are stored in the progress document and must not change.
enum class SettingEnum : int32_t {
    ShaderQuality = 16,
    ShadowQuality = 32,
    TextureQuality = 64,
    PlayerRealtimeReflections = 256,
    PlayerShadowMode = 257,
    PlayerCarMirrorMode = 258,
    Bloom = 512,
    Vignette = 513,
    MotionBlur = 514,
    DepthOfField = 515,
    AdaptiveFramerate = 768,
    ShowFramerate = 769,
    ReduceTrafficLights = 1024,
    GlobalQuality = 1025,
};

}  // namespace Game::Scripts::Settings
