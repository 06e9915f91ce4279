/*
 * Writes channel-tagged log lines and decides which channels may write information. Log asks
 * IsEnabled, which consults the per-channel override in debugMode first and the settings or build
 * type second. Warnings, errors and exceptions skip that test. The developer-menu toggle and
 * SetEnabled both write the same override table, so the later call wins.
 */
#include "tavro/core/utility/TavroDebugExtensions.h"

#include "engine/core/Platform.h"
#include "engine/io/Log.h"
#include "engine/scenes/SceneManager.h"
#include "tavro/core/CatchedException.h"
#include "tavro/core/Enums.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/gui/CanvasConstructor.h"
#include "tavro/core/utility/EditorBridge.h"
#include "tavro/core/utility/HiddenMenuExtensionAttribute.h"

namespace Tavro::Utility {

// Per channel: 0 means no override, 1 forced on, 2 forced off. Zero initialisation therefore
// starts every channel on its default.
std::array<uint8_t, TavroDebugExtensions::kChannelCount> TavroDebugExtensions::debugMode{};

// Constructing this static object is what puts the toggle in the menu; nothing else here calls the
// function.
const HiddenMenuPage TavroDebugExtensions::s_debugTogglePage(
    {.type = HiddenMenuExtension::Utility, .priority = 100},
    "Tavro::Utility::TavroDebugExtensions::AddDebugToggleToHiddenMenu",
    &TavroDebugExtensions::AddDebugToggleToHiddenMenu);

void TavroDebugExtensions::AddDebugToggleToHiddenMenu(Engine::RectTransform* parent) {
    CanvasConstructor::AddToggle(parent, "Debug Tavro", DebugToggleIsOn(),
                                 [](CanvasConstructor::ChangeToggle&, bool isOn) { SetDebugToggle(isOn); });
}

void TavroDebugExtensions::Log(TavroDebug type, std::string_view message) {
    if (IsEnabled(type)) WriteInfo(type, {}, message);
}

// Does not check IsEnabled itself, so a caller must do so first, as Log does.
void TavroDebugExtensions::WriteInfo(TavroDebug type, std::string_view typeName, std::string_view message) {
    std::string line = GetTag(type);
    line.append(typeName).append(message);
    Engine::Log::Info(line);
}

void TavroDebugExtensions::Warning(TavroDebug type, std::string_view message) {
    Engine::Log::Warning(GetTag(type).append(message));
}

void TavroDebugExtensions::Error(TavroDebug type, std::string_view message) {
    Engine::Log::Error(GetTag(type).append(message));
}

void TavroDebugExtensions::Exception(TavroDebug type, std::string_view message, const std::exception& e) {
    CatchedException::Log(GetTag(type).append(message), e);
}

void TavroDebugExtensions::Exception(TavroDebug type, std::string_view message, std::exception_ptr e) {
    CatchedException::Log(GetTag(type).append(message), std::move(e));
}

bool TavroDebugExtensions::IsEnabled(TavroDebug type) {
    // Numbers outside the table have no override.
    if (InTable(type)) {
        // An override of 2 returns false here, even in a development build.
        uint8_t mode = debugMode[static_cast<size_t>(type)];
        if (mode == 1) return true;
        if (mode != 0) return false;
    }
    switch (type) {
        case TavroDebug::Audio: return TavroSettings::settings().audio_controller_debug;
        case TavroDebug::SceneLoader: return TavroSettings::settings().scene_loader_debug;
        // EditorBridge hands back the default it is given, so Analytics stays off unless
        // overridden.
        case TavroDebug::Analytics: return EditorBridge::GetBoolEditorPrefs("analyticsdebugmodeeditro", false);
        default: return Engine::Platform::IsDevelopmentBuild();
    }
}

bool TavroDebugExtensions::InTable(TavroDebug type) {
    auto n = static_cast<int32_t>(type);
    // The sign test comes first because a negative number cast to size_t would turn into a huge
    // one.
    return n >= 0 && static_cast<size_t>(n) < kChannelCount;
}

void TavroDebugExtensions::SetEnabled(TavroDebug type, bool debugLogMode) {
    if (InTable(type)) debugMode[static_cast<size_t>(type)] = debugLogMode ? 1 : 2;
}

// Switching off stores 0, not 2: channels return to their defaults and may still log. Either way,
// choices made through SetEnabled are overwritten.
void TavroDebugExtensions::SetDebugToggle(bool isOn) { debugMode.fill(isOn ? 1 : 0); }

// Game stands for the whole table, so SetEnabled on Game alone also changes what the toggle shows.
bool TavroDebugExtensions::DebugToggleIsOn() { return debugMode[static_cast<size_t>(TavroDebug::Game)] == 1; }

void TavroDebugExtensions::ResetOverrides() { debugMode.fill(0); }

std::string TavroDebugExtensions::GetColoredTag(std::string_view tag, std::string_view color) {
    std::string out = "<color=#";
    out.append(color).append("><b>").append(tag).append(kArrow).append("</b></color>");
    return out;
}

std::string TavroDebugExtensions::GetTag(TavroDebug type) {
    // Coloured tags are rich text, used only when the engine reports the editor platform. A number
    // without a case drops out of the switch to the plain tag below.
    if (EditorBridge::isEditor()) {
        switch (type) {
            // Game lines carry the active scene's name, looked up for each message, instead of a
            // fixed label.
            case TavroDebug::Game: return GetColoredTag(Engine::SceneManager::GetActiveScene().Name(), "02BD8E");
            case TavroDebug::ADS: return GetColoredTag("Tavro ADS", "0CB307");
            case TavroDebug::Audio: return GetColoredTag("Tavro Audio", "8604CC");
            case TavroDebug::Analytics: return GetColoredTag("Tavro Analytics", "CF5304");
            case TavroDebug::AssetBundles: return GetColoredTag("Tavro AssetBundles", "BD026C");
            case TavroDebug::SceneLoader: return GetColoredTag("Tavro SceneLoader", "00D1D0");
            case TavroDebug::Localization: return GetColoredTag("Tavro Localization", "D13B08");
        }
    }
    std::string tag = "Tavro ";
    tag.append(Enums::ToString(type)).append(kArrow);
    return tag;
}

}  // namespace Tavro::Utility
