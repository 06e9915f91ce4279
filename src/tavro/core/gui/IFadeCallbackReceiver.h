#pragma once
#include <memory>

namespace Tavro {

class ServiceFade;

// Told by the fade screen when the screen begins to get dark and when it is fully visible again.
class IFadeCallbackReceiver {
public:
    IFadeCallbackReceiver() = default;
    // A copy is a receiver of its own: it is not registered and has a liveness of its own.
    IFadeCallbackReceiver(const IFadeCallbackReceiver&) {}
    IFadeCallbackReceiver& operator=(const IFadeCallbackReceiver&) { return *this; }
    virtual ~IFadeCallbackReceiver() { *alive_flag = false; }

    virtual void OnScreenBeganToGetDark() = 0;
    virtual void OnScreenBecameFullyVisible() = 0;
    // The receiver list keeps one of each equal receiver; by default a receiver equals only itself.
    virtual bool Equals(const IFadeCallbackReceiver& other) const { return this == &other; }

private:
    friend class ServiceFade;
    // Shared with the receiver list, which outlives receivers that are not engine objects.
    std::shared_ptr<bool> alive_flag = std::make_shared<bool>(true);
};

}  // namespace Tavro
