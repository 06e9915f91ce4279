#pragma once
#include <string>

#include "tavro/core/StoreEndpoints.h"
#include "tavro/core/input/PointerClickBase.h"

namespace Tavro {

// A click opens URL, or on iOS overrideForIOS when that is set.
class OpenURL : public PointerClickBase {
public:
    std::string URL = std::string(StoreEndpoints::makerSite);
    std::string overrideForIOS;

    void Click(Engine::PointerEventData* eventData) override;
};

}  // namespace Tavro
