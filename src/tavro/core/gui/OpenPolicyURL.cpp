/*
 * Chooses among four configured addresses by platform and by the terms flag, opens the choice on a
 * click, and hides the object at start when that address is empty.
 */
#include "tavro/core/gui/OpenPolicyURL.h"

#include "engine/core/Browser.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "tavro/core/TavroSettings.h"

namespace Tavro {

std::string OpenPolicyURL::Address() const {
    const auto& settings = TavroSettings::settings();
    // Any platform other than IPhone falls through to the Android pair.
    if (Engine::Platform::Current() == Engine::RuntimePlatform::IPhone)
        return openTermsOfUse ? settings.ios_terms_url : settings.ios_policy_url;
    return openTermsOfUse ? settings.android_terms_url : settings.android_policy_url;
}

void OpenPolicyURL::Start() {
    if (Address().empty()) gameObject()->SetActive(false);
}

void OpenPolicyURL::Click(Engine::PointerEventData* /*eventData*/) { Engine::Browser::OpenURL(Address()); }

}  // namespace Tavro
