/*
 * Deprecated final subclass of the core PausePanel that adds only an empty member.
 */
#pragma once
#include "tavro/core/gui/PausePanel.h"

namespace Tavro::Linker {

class [[deprecated("Deprecated")]] PausePanel final : public Tavro::PausePanel {
public:
    struct LinkerWarning {};
    [[no_unique_address]] LinkerWarning lm;
};

}  // namespace Tavro::Linker
