/*
 * Deprecated final subclass of the core PointerClickHandler that adds only an empty marker.
 */
#pragma once
#include "tavro/core/input/PointerClickHandler.h"

namespace Tavro::Linker {

class [[deprecated("Deprecated")]] PointerClickHandler final : public Tavro::PointerClickHandler {
public:
    struct Marker {};
    [[no_unique_address]] Marker lm;
};

}  // namespace Tavro::Linker
