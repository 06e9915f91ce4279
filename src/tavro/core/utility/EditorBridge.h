#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Platform.h"

namespace Engine {
class Object;
class Routine;
}  // namespace Engine

namespace Tavro::Utility {

// Where framework code asks editor-only questions. There is no editor in this build: the answers are fixed,
// and isEditor follows the engine's Editor platform so editor-only paths can be run.
class EditorBridge {
public:
    static bool isEditor();
    static bool isPlaying() { return true; }
    static bool GetBoolEditorPrefs(std::string_view /*key*/, bool defValue) { return defValue; }
    // Nothing is scheduled or started.
    static bool DelayCallIfNotPlaying(const std::function<void()>& /*action*/) { return false; }
    static bool StartCoroutineIfNotPlaying(Engine::Routine& /*routine*/) { return false; }
    static bool DisplayDialog(std::string_view /*title*/, std::string_view /*message*/, std::string_view /*ok*/,
                              std::string_view /*cancel*/) {
        return false;
    }
    static Engine::Object* LoadAssetAtPathOrFindType(std::string_view /*path*/) { return nullptr; }
    static void SaveAsset(Engine::Object* /*asset*/, std::string_view /*path*/) {}
    static Engine::RuntimePlatform GetTargetPlatform();
    // The running application's identifier, whatever platform is asked for.
    static std::string GetApplicationBundle(Engine::RuntimePlatform platform);
};

}  // namespace Tavro::Utility
