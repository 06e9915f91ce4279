/*
 * Holds the quality levels and the rendering settings in one process-wide state, reached through
 * S(). The level can change through SetQualityLevel or a shorter name list; both clamp it, store
 * it and then raise the event. The other settings are independent: changing the level leaves them
 * alone, and their setters clamp or refuse without raising anything.
 */
#include "engine/core/QualitySettings.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/io/Log.h"

namespace Engine {
namespace {
struct QualityState {
    std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    // Index of the last default name, "Ultra"; it has to move along if the default list changes.
    int32_t level = 5;
    int32_t vSyncCount = 0;
    ShadowResolution shadowResolution = ShadowResolution::Medium;
    ShadowQuality shadows = ShadowQuality::Disable;
    float shadowDistance = 60.0f;  // metres
    int32_t pixelLightCount = 4;
    int32_t mipmapLimit = 0;
    Event<int32_t, int32_t> changed;
};
QualityState& S() {
    static QualityState s;
    return s;
}
}  // namespace

int32_t QualitySettings::Count() { return static_cast<int32_t>(S().names.size()); }
const std::vector<std::string>& QualitySettings::Names() { return S().names; }
int32_t QualitySettings::GetQualityLevel() { return S().level; }

void QualitySettings::SetNames(std::vector<std::string> names) {
    if (names.empty()) {
        Log::Error("QualitySettings: a project has at least one quality level; the levels are kept");
        return;
    }
    auto& s = S();
    s.names = std::move(names);
    int32_t previous = s.level;
    // Count() already reads the new list here: level 5 with three names becomes 2 and raises (5,
    // 2). The empty list was refused above because it would make the upper bound -1, below the
    // lower one.
    s.level = std::clamp(s.level, 0, Count() - 1);
    if (s.level != previous) s.changed.Raise(previous, s.level);
}

void QualitySettings::SetQualityLevel(int32_t index, bool /*applyExpensiveChanges*/) {
    auto& s = S();
    int32_t level = std::clamp(index, 0, Count() - 1);
    // Compared after clamping, so asking for 9 while at the top level 5 raises nothing.
    if (level == s.level) return;
    int32_t previous = s.level;
    // Stored before the event is raised, so a handler that calls GetQualityLevel sees the new
    // level.
    s.level = level;
    s.changed.Raise(previous, level);
}

int32_t QualitySettings::VSyncCount() { return S().vSyncCount; }
void QualitySettings::SetVSyncCount(int32_t count) { S().vSyncCount = std::clamp(count, 0, 4); }
ShadowResolution QualitySettings::GetShadowResolution() { return S().shadowResolution; }
void QualitySettings::SetShadowResolution(ShadowResolution resolution) {
    // Clamped as an integer because the enum can carry a cast value: 7 becomes 3, VeryHigh.
    S().shadowResolution = static_cast<ShadowResolution>(std::clamp(static_cast<int32_t>(resolution), 0, 3));
}

ShadowQuality QualitySettings::Shadows() { return S().shadows; }
void QualitySettings::SetShadows(ShadowQuality shadows) {
    switch (shadows) {
        case ShadowQuality::Disable:
        case ShadowQuality::HardOnly:
        case ShadowQuality::All:
            S().shadows = shadows;
            return;
    }
    Log::Error("QualitySettings: unknown shadow mode " + std::to_string(static_cast<int32_t>(shadows)) +
               "; the mode is kept");
}

int32_t QualitySettings::PixelLightCount() { return S().pixelLightCount; }
void QualitySettings::SetPixelLightCount(int32_t count) { S().pixelLightCount = count < 0 ? 0 : (count > 8 ? 8 : count); }

float QualitySettings::ShadowDistance() { return S().shadowDistance; }
void QualitySettings::SetShadowDistance(float distance) {
    S().shadowDistance = distance >= 1.0f ? distance : 1.0f;  // NaN fails the test too
}

int32_t QualitySettings::GlobalTextureMipmapLimit() { return S().mipmapLimit; }
void QualitySettings::SetGlobalTextureMipmapLimit(int32_t limit) { S().mipmapLimit = std::max(limit, 0); }

Event<int32_t, int32_t>& QualitySettings::activeQualityLevelChanged() { return S().changed; }

void QualitySettings::ResetForTests() { S() = QualityState{}; }

}  // namespace Engine
