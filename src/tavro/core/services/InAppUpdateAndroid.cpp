/*
 * Translates between the update plug-in and the update task. CheckForUpdates remembers the task
 * and passes this object to the bridge as the listener; Invoke then turns method names and numbers
 * into calls on that task. The task is held weakly, so each callback locks it first and does
 * nothing once it is gone.
 */
#include "tavro/core/services/InAppUpdateAndroid.h"

#include "tavro/core/services/InAppUpdateLoadable.h"

namespace Tavro::Services {

InAppUpdateAndroid::InAppUpdateAndroid() : Engine::NativeProxy(listenerInterface) {}

void InAppUpdateAndroid::CheckForUpdates(const std::shared_ptr<InAppUpdateLoadable>& loadable_) {
    loadable = loadable_;
    Engine::NativeBridge::CallStatic(bridgeClass, "check", shared_from_this());
}

void InAppUpdateAndroid::onSkippedAppUpdate() {
    if (auto task = loadable.lock()) task->OnSkipped();
}

void InAppUpdateAndroid::onBeginLoadAppUpdate(int64_t totalBytes) {
    if (auto task = loadable.lock()) task->OnBeginLoadUpdate(totalBytes);
}

void InAppUpdateAndroid::onLoadProgressAppUpdated(int64_t loadedBytes) {
    if (auto task = loadable.lock()) task->OnLoadProgressChanged(loadedBytes);
}

bool InAppUpdateAndroid::Invoke(std::string_view method, std::span<const int64_t> args) {
    if (method == "onSkippedAppUpdate") {
        onSkippedAppUpdate();
        return true;
    }
    // The remaining callbacks take one byte count, so any other argument count is answered as not
    // handled before args[0] is read.
    if (args.size() != 1) return false;
    if (method == "onBeginLoadAppUpdate") {
        onBeginLoadAppUpdate(args[0]);
        return true;
    }
    if (method == "onLoadProgressAppUpdated") {
        onLoadProgressAppUpdated(args[0]);
        return true;
    }
    return false;
}

}  // namespace Tavro::Services
