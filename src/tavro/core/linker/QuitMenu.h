/*
 * Deprecated final subclass of the core QuitMenu that adds only an empty member.
 */
#pragma once
#include "tavro/core/gui/QuitMenu.h"

namespace Tavro::Linker {

class [[deprecated("Deprecated")]] QuitMenu final : public Tavro::QuitMenu {
public:
    struct LinkerWarning {};
    [[no_unique_address]] LinkerWarning lm;
};

}  // namespace Tavro::Linker
