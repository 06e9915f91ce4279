/*
 * Keeps builders by scene name and, separately, the ordered list of names whose positions are the
 * build indices; loading needs both. The state is created on first use, so builders can register
 * during static initialisation in any order.
 */
#include "engine/scenes/SceneRegistry.h"

#include <algorithm>
#include <map>

namespace Engine {
namespace {
struct RegistryState {
    std::map<std::string, SceneRegistry::Builder> builders;
    std::vector<std::string> buildList;
};
RegistryState& State() {
    static RegistryState state;
    return state;
}
}  // namespace

void SceneRegistry::RegisterBuilder(const std::string& name, Builder builder) {
    // Registering a name again replaces its earlier builder.
    State().builders[name] = std::move(builder);
}

void SceneRegistry::SetBuildList(std::vector<std::string> names) { State().buildList = std::move(names); }

const std::vector<std::string>& SceneRegistry::BuildList() { return State().buildList; }

int SceneRegistry::BuildIndexOf(const std::string& name) {
    auto& list = State().buildList;
    // A name listed twice gets its first position.
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::optional<std::string> SceneRegistry::NameOf(int buildIndex) {
    auto& list = State().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<size_t>(buildIndex)];
}

// The pointer stays valid while other builders are registered, but not after Clear.
const SceneRegistry::Builder* SceneRegistry::FindBuilder(const std::string& name) {
    auto& b = State().builders;
    auto it = b.find(name);
    return it == b.end() ? nullptr : &it->second;
}

bool SceneRegistry::CanLoad(const std::string& name) { return BuildIndexOf(name) >= 0 && FindBuilder(name); }

void SceneRegistry::Clear() {
    State().builders.clear();
    State().buildList.clear();
}

}  // namespace Engine
