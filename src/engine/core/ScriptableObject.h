#pragma once
#include "engine/core/Object.h"

namespace Engine {

// Base of data assets: records read from content/data/<name>.json through the field serializer.
class ScriptableObject : public Object {
public:
    ~ScriptableObject() override = default;
};

}  // namespace Engine
