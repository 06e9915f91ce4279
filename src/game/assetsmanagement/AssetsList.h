#pragma once
#include <string>
#include <vector>

#include "engine/core/ScriptableObject.h"

namespace Game::Scripts::AssetsManagement {

// Editor-authored list of asset paths (the traffic's car templates).
class AssetsList : public Engine::ScriptableObject {
public:
    const std::vector<std::string>& Assets() const { return _assets; }

    template <class V>
    void Fields(V& v) {
        v("_assets", _assets);
    }

private:
    std::vector<std::string> _assets;
};

}  // namespace Game::Scripts::AssetsManagement
