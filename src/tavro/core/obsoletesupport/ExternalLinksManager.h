#pragma once
#include "tavro/core/obsoletesupport/IExternalLink.h"

namespace Tavro {

// Kept for old callers: links are no longer tracked, so both calls do nothing.
class ExternalLinksManager {
public:
    static void AddLink(IExternalLinkView* /*link*/) {}
    static void DeleteLink(IExternalLinkView* /*link*/) {}
};

}  // namespace Tavro
