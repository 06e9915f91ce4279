#include "engine/render/Shader.h"

#include <set>

namespace Engine {
namespace {
std::set<std::string>& Keywords() {
    static std::set<std::string> keywords;
    return keywords;
}
}  // namespace

void Shader::EnableKeyword(const std::string& keyword) { Keywords().insert(keyword); }
void Shader::DisableKeyword(const std::string& keyword) { Keywords().erase(keyword); }
bool Shader::IsKeywordEnabled(const std::string& keyword) { return Keywords().contains(keyword); }
std::vector<std::string> Shader::EnabledGlobalKeywords() { return {Keywords().begin(), Keywords().end()}; }
void Shader::ResetForTests() { Keywords().clear(); }

}  // namespace Engine
