#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/NativeBridge.h"
#include "tavro/core/services/InAppUpdate.h"

namespace Tavro::Services {

// The update plug-in's listener ("com.tavroplugins.appupdate.AppUpdateListener") and the Android update
// platform. The plug-in calls back from its own thread; the task's fields take that (InAppUpdateLoadable).
class InAppUpdateAndroid : public Engine::NativeProxy,
                           public InAppUpdate::IPlatform,
                           public std::enable_shared_from_this<InAppUpdateAndroid> {
public:
    static constexpr const char* listenerInterface = "com.tavroplugins.appupdate.AppUpdateListener";
    static constexpr const char* bridgeClass = "com.tavroplugins.appupdate.AppUpdateBridge";

    InAppUpdateAndroid();

    // Main thread. Asks the plug-in to check; a failure propagates.
    void CheckForUpdates(const std::shared_ptr<InAppUpdateLoadable>& loadable_) override;

    // Any thread.
    void onSkippedAppUpdate();
    void onBeginLoadAppUpdate(int64_t totalBytes);
    void onLoadProgressAppUpdated(int64_t loadedBytes);

    bool Invoke(std::string_view method, std::span<const int64_t> args) override;

    std::string package;  // never set

private:
    // Weak: the task holds its platform. Written before the plug-in is called, read by its callbacks.
    std::weak_ptr<InAppUpdateLoadable> loadable;
};

}  // namespace Tavro::Services
