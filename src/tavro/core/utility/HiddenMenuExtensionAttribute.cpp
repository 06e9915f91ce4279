/*
 * Ties a developer-menu page's lifetime to the shared page registry: construction checks the
 * function's form against its kind and registers the page, destruction takes it out.
 */
#include "tavro/core/utility/HiddenMenuExtensionAttribute.h"

#include "engine/core/Assert.h"
#include "tavro/core/utility/HiddenMenuPages.h"

namespace Tavro::Utility {

HiddenMenuPage::HiddenMenuPage(HiddenMenuExtensionAttribute attribute, std::string fullName, Method method)
    : attribute_(attribute), fullName_(std::move(fullName)), method_(std::move(method)) {
    ENGINE_ASSERT(FitsKind(attribute_.type, method_), "a page's function has the form its kind calls");
    // An unfit page stays unregistered, because HiddenMenuPages picks the variant alternative by
    // kind and std::get would throw at each call.
    if (!FitsKind(attribute_.type, method_)) return;
    HiddenMenuPages::Register(this);
    registered_ = true;
}

HiddenMenuPage::~HiddenMenuPage() {
    // An unfit page was not added, so there is nothing to remove.
    if (registered_) HiddenMenuPages::Unregister(this);
}

bool HiddenMenuPage::FitsKind(HiddenMenuExtension type, const Method& method) {
    switch (type) {
        case HiddenMenuExtension::BuildInfo: return std::holds_alternative<BuildInfoMethod>(method);
        case HiddenMenuExtension::Utility:
        case HiddenMenuExtension::GUILine: return std::holds_alternative<ControlMethod>(method);
        case HiddenMenuExtension::GUIBlock: return std::holds_alternative<BlockMethod>(method);
        case HiddenMenuExtension::OnClosed: return std::holds_alternative<ClosedMethod>(method);
    }
    return false;
}

}  // namespace Tavro::Utility
