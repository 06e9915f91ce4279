#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace Tavro::Utility {

// Marks a scene object as obsolete: on its first run it logs an error and deactivates the object.
class ObsoletedPrefabComponent : public Engine::Behaviour {
public:
    std::string comment;

    void Start() override;
};

}  // namespace Tavro::Utility
