/*
 * Deprecated final subclass of the core DialoguePanel that adds only an empty member.
 */
#pragma once
#include "tavro/core/gui/DialoguePanel.h"

namespace Tavro::Linker {

class [[deprecated("Deprecated")]] DialoguePanel final : public Tavro::DialoguePanel {
public:
    struct LinkerWarning {};
    [[no_unique_address]] LinkerWarning lm;
};

}  // namespace Tavro::Linker
