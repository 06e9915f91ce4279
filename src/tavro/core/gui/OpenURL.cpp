/*
 * Opens a configured address on a click; with an empty iOS override, both platforms share URL.
 */
#include "tavro/core/gui/OpenURL.h"

#include "engine/core/Browser.h"
#include "engine/core/Platform.h"

namespace Tavro {

void OpenURL::Click(Engine::PointerEventData* /*eventData*/) {
    const bool ios = Engine::Platform::Current() == Engine::RuntimePlatform::IPhone;
    Engine::Browser::OpenURL(ios && !overrideForIOS.empty() ? overrideForIOS : URL);
}

}  // namespace Tavro
