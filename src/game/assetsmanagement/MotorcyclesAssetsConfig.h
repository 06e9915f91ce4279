#pragma once
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "game/assetsmanagement/MotorcycleData.h"

namespace Game::Scripts::AssetsManagement {

// Editor-authored list of the motorcycles, in the order the garage shows them.
class MotorcyclesAssetsConfig : public Engine::ScriptableObject {
public:
    const std::vector<MotorcycleData>& Data() const { return _data; }

    template <class V>
    void Fields(V& v) {
        v("_data", _data);
    }

private:
    std::vector<MotorcycleData> _data;
};

}  // namespace Game::Scripts::AssetsManagement
