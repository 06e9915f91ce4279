#pragma once

namespace Tavro {

// Told by the fade screen when the screen begins to get dark and when it is fully visible again.
class IFadeCallbackReceiver {
public:
    virtual ~IFadeCallbackReceiver() = default;
    virtual void OnScreenBeganToGetDark() = 0;
    virtual void OnScreenBecameFullyVisible() = 0;
    // The receiver list keeps one of each equal receiver; by default a receiver equals only itself.
    virtual bool Equals(const IFadeCallbackReceiver& other) const { return this == &other; }
};

}  // namespace Tavro
