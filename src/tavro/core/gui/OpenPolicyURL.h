#pragma once
#include <string>

#include "tavro/core/input/PointerClickBase.h"

namespace Tavro {

// A click opens the privacy policy, or the terms of use, from the project settings for the running platform.
// On its first frame it switches its object off when that address is empty. At most one per object.
class OpenPolicyURL : public PointerClickBase {
public:
    bool openTermsOfUse = false;

    void Start() override;
    void Click(Engine::PointerEventData* eventData) override;
    // The settings' address for the running platform.
    std::string Address() const;
};

}  // namespace Tavro
