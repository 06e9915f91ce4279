#pragma once
#include "tavro/core/gui/DialoguePanel.h"

namespace Tavro::Linker {

// The obsolete settings panel as a template may carry it: a dialogue panel.
class [[deprecated("Deprecated")]] SettingsPanel final : public Tavro::DialoguePanel {
public:
    struct LinkerWarning {};
    [[no_unique_address]] LinkerWarning lm;
};

}  // namespace Tavro::Linker
