/*
 * Deprecated final subclass of the core CanvasBlocker that adds only an empty marker.
 */
#pragma once
#include "tavro/core/input/CanvasBlocker.h"

namespace Tavro::Linker {

class [[deprecated("Deprecated")]] CanvasBlocker final : public Tavro::CanvasBlocker {
public:
    struct Marker {};
    [[no_unique_address]] Marker lm;
};

}  // namespace Tavro::Linker
