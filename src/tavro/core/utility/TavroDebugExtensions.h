#pragma once
#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

#include "tavro/core/TypeNames.h"
#include "tavro/core/utility/TavroDebug.h"

namespace Engine {
class RectTransform;
}

namespace Tavro::Utility {

class HiddenMenuPage;

// Channel logging: every line starts with the channel's tag; info lines are written only while the channel
// is enabled, warnings, errors and exceptions always. Main thread only.
class TavroDebugExtensions {
public:
    static void Log(TavroDebug type, std::string_view message);
    // The target's short type name goes between the tag and the message, with nothing added between.
    template <class T>
    static void Log(TavroDebug type, const T& target, std::string_view message) {
        if (IsEnabled(type)) WriteInfo(type, TypeNames::ShortName(typeid(target)), message);
    }
    static void Warning(TavroDebug type, std::string_view message);
    static void Error(TavroDebug type, std::string_view message);
    // One exception entry whose prefix is the tag and the message.
    static void Exception(TavroDebug type, std::string_view message, const std::exception& e);
    static void Exception(TavroDebug type, std::string_view message, std::exception_ptr e);

    // The override when one is set, else the channel's default switch: the settings' audio_controller_debug
    // for Audio and scene_loader_debug for SceneLoader, the editor preference for Analytics, and the
    // development-build flag for the others.
    static bool IsEnabled(TavroDebug type);
    // Forces the channel on or off.
    static void SetEnabled(TavroDebug type, bool debugLogMode);

    // The developer-menu toggle "Debug Tavro": on forces every channel on, off removes every override so each
    // channel follows its default switch again. It shows on while Game is forced on.
    static void SetDebugToggle(bool isOn);
    static bool DebugToggleIsOn();

    // Test hook: every channel back to its default switch.
    static void ResetOverrides();

    static constexpr std::string_view kArrow = " \u25BA ";

private:
    static constexpr size_t kChannelCount = 8;  // the highest channel number plus one
    // 0: no override, 1: forced on, anything else: forced off.
    static std::array<uint8_t, kChannelCount> debugMode;

    static bool InTable(TavroDebug type);
    static std::string GetTag(TavroDebug type);
    static std::string GetColoredTag(std::string_view tag, std::string_view color);
    static void WriteInfo(TavroDebug type, std::string_view typeName, std::string_view message);
    // Developer-menu page (Utility, priority 100): the "Debug Tavro" toggle.
    static void AddDebugToggleToHiddenMenu(Engine::RectTransform* parent);
    static const HiddenMenuPage s_debugTogglePage;
};

}  // namespace Tavro::Utility
