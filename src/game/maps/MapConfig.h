#pragma once
#include <string>

#include "engine/core/ScriptableObject.h"

namespace Game::Scripts::Maps {

// Editor-authored description of one map; `m_sceneName` is the map's key in the progress document.
class MapConfig : public Engine::ScriptableObject {
public:
    std::string m_sceneName;
    template <class V>
    void Fields(V& v) {
        v("m_sceneName", m_sceneName);
    }
};

}  // namespace Game::Scripts::Maps
