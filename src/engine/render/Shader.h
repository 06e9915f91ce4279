#pragma once
#include <string>
#include <vector>

namespace Engine {

// Shader-wide state. Global keywords switch variants in every shader that declares them.
// PENDING(Renderer): the shaders pick their variants by the enabled keywords; headless the set is only kept.
class Shader {
public:
    static void EnableKeyword(const std::string& keyword);
    static void DisableKeyword(const std::string& keyword);
    static bool IsKeywordEnabled(const std::string& keyword);  // case-sensitive
    static std::vector<std::string> EnabledGlobalKeywords();   // sorted

    static void ResetForTests();
};

}  // namespace Engine
