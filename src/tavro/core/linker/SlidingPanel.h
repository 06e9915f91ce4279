/*
 * Deprecated final subclass of the localization SlidingPanel that adds only an empty member.
 */
#pragma once
#include "tavro/core/localization/SlidingPanel.h"

namespace Tavro::Linker {

class [[deprecated("Deprecated")]] SlidingPanel final : public Tavro::Localization::SlidingPanel {
public:
    struct LinkerWarning {};
    [[no_unique_address]] LinkerWarning lm;
};

}  // namespace Tavro::Linker
