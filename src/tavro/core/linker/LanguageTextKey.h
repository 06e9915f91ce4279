/*
 * Deprecated final subclass of the localization LanguageTextKey that adds only an empty member.
 */
#pragma once
#include "tavro/core/localization/LanguageTextKey.h"

namespace Tavro::Linker {

class [[deprecated("Deprecated")]] LanguageTextKey final : public Tavro::Localization::LanguageTextKey {
public:
    struct LinkerWarning {};
    [[no_unique_address]] LinkerWarning lm;
};

}  // namespace Tavro::Linker
