/*
 * Deprecated final subclass of the core Alignment that adds only an empty marker.
 */
#pragma once
#include "tavro/core/screen/Alignment.h"

namespace Tavro::Linker {

class [[deprecated("Deprecated")]] Alignment final : public Tavro::Alignment {
public:
    struct Marker {};
    [[no_unique_address]] Marker lm;
};

}  // namespace Tavro::Linker
