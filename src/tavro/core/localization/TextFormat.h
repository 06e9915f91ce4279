#pragma once
#include <cstdint>

namespace Tavro {

// Format of the localization text tables.
enum class TextFormat : uint8_t {
    none = 0,
    JsonSingleRoot = 1,
    XmlSingleRoot = 2,
    Obsolete = 3,
    JsonSeveralRoot = 4,
    XmlSeveralRoot = 5,
};

}  // namespace Tavro
